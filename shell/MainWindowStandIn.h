#pragma once

// What the main windows share until they are built: a main-window frame over the work area that
// shows who is logged in and closes like any window.

#include "platform/CDC.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CWnd;

// Moves the window over the work area of the application object.
void PlaceMainWindow(CWnd& window);
// The header band and the line under it.
void PaintMainWindow(CWnd& window, CDC& dc, const CString& title);

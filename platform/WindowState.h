#pragma once

// Private to platform/: the record behind each CWnd. Includes Qt, so nothing above platform/
// may include it.

#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/WinTypes.h"

#include <QImage>
#include <QPointer>
#include <QRect>

#include <vector>

class CWnd;
class CFont;
class QtWindowHost;

struct WindowState
{
    CWnd* wnd = nullptr;
    QPointer<QtWindowHost> host;
    HWND hwnd = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    CWnd* parent = nullptr; // child windows
    CWnd* owner = nullptr;  // pop-ups
    std::vector<CWnd*> children;
    std::vector<CWnd*> owned;
    CString text;
    CFont* font = nullptr;
    bool enabled = true;
    bool destroying = false;
    COLORREF background = 0xF0F0F0;

    // What the window shows: the image its paints produced, in client coordinates.
    QImage backing;
    bool backingNeedsBeneath = true;
    bool dirty = false;
    bool erase = false;
    bool paintBegun = false;
    QRect dirtyRect;

    // Top-level windows: where the focus was when the window lost the activation.
    HWND lastFocus = nullptr;

    // Mouse tracking (hover and leave).
    DWORD trackFlags = 0;
    DWORD hoverTime = 400;
    std::uint64_t hoverDue = 0;

    // The message being processed, for Default().
    UINT currentMessage = 0;
    WPARAM currentWParam = 0;
    LPARAM currentLParam = 0;
};

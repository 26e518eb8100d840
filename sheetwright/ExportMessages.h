#pragma once

// How Sheetwright tells the user why an export stopped: a loaded library has no window of its
// own, so the message goes to the host's standard error, one line each.

#include "platform/CString.h"

void ShowExportMessage(const CString& text);
// The local time as "2024-03-05 14:07:09", the text the exports write into their time cells.
CString LocalTimeText();

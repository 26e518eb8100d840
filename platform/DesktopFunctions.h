#pragma once

// The desktop around the program's windows: screen size and work area, the clipboard's text,
// opening a document with its default application, the program's icon, and keeping the
// machine awake.

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

int GetSystemMetrics(int nIndex);
// SPI_GETWORKAREA fills the RECT pvParam points to with the primary screen's work area.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);

// Clipboard text in the desktop's open/empty/set/get/close order. Data handles come from
// GlobalAlloc and hold UTF-16 text ending in 0; after SetClipboardData the clipboard owns it.
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT GMEM_MOVEABLE = 0x0002;
typedef HANDLE HGLOBAL;
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem);
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
BOOL CloseClipboard();

// Opens a document with the desktop's default application ("open" is the only verb).
// Returns a value above 32 on success. In scripted tests nothing is launched: the kit records
// the document instead.
constexpr int SW_SHOWDEFAULT = 10;
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters,
                       LPCTSTR lpDirectory, INT nShowCmd);

// Keep-awake: ES_CONTINUOUS with ES_SYSTEM_REQUIRED or ES_DISPLAY_REQUIRED holds off sleep for as
// long as the process asks, where the desktop offers an inhibitor; elsewhere it does nothing.
typedef DWORD EXECUTION_STATE;
constexpr EXECUTION_STATE ES_SYSTEM_REQUIRED = 0x00000001;
constexpr EXECUTION_STATE ES_DISPLAY_REQUIRED = 0x00000002;
constexpr EXECUTION_STATE ES_AWAYMODE_REQUIRED = 0x00000040;
constexpr EXECUTION_STATE ES_CONTINUOUS = 0x80000000;
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE esFlags);

// The picture (a path of the program's form) every window of the program shows as its icon: in
// its title bar, the task bar and the window switcher. FALSE, and no change, when it cannot be
// read.
BOOL SetProgramIcon(const CString& picturePath);
// Whether a program icon is set.
BOOL HasProgramIcon();

// Tests pretend to run on a screen of this size with this work area; a zero width goes back
// to the real screen.
void SetScreenMetricsForTesting(int width, int height, const RECT& workArea);

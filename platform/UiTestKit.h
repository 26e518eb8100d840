#pragma once

// Drives windows from a test without a display: starts the event loop headless, injects mouse
// and key input at client coordinates, serves messages, timers and paints until idle, renders a
// window for pixel checks, and answers modal dialogs, message boxes, file dialogs and menus from
// queues of scripted answers. Anything modal that finds no answer is closed (cancelled) and
// reported through TakeProblems(), so a test never hangs on it.

#include "platform/CImage.h"
#include "platform/CPoint.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class CDialog;
class CManualClock;
class CWnd;

class UiTestKit
{
public:
    // Starts the user-interface thread on the caller and switches to scripted answers.
    static void Start();
    static bool IsScripted();
    // Forgets queued answers, recorded texts and problems.
    static void Reset();

    // Serves everything waiting until nothing is left.
    static void Pump();
    // Serves events until done() holds or the real-time limit passes; returns done().
    static bool PumpUntil(const std::function<bool()>& done, DWORD realTimeoutMs = 5000);
    // Moves the manual clock forward, firing every timer tick due on the way, in order.
    static void AdvanceClock(CManualClock& clock, ULONGLONG ms);

    // Input at client coordinates of wnd; it reaches the topmost child under the point.
    static void MouseMove(CWnd* wnd, CPoint client);
    static void LButtonDown(CWnd* wnd, CPoint client);
    static void LButtonUp(CWnd* wnd, CPoint client);
    static void Click(CWnd* wnd, CPoint client);
    static void DoubleClick(CWnd* wnd, CPoint client);
    static void RButtonDown(CWnd* wnd, CPoint client);
    static void RButtonUp(CWnd* wnd, CPoint client);
    static void Wheel(CWnd* wnd, CPoint client, short delta);
    // Keys go to the focus window (or the newest top-level when nothing has the focus).
    static void KeyDown(UINT virtualKey);
    static void KeyUp(UINT virtualKey);
    static void PressKey(UINT virtualKey);
    static void TypeText(const CString& text);

    // Input as the windowing system hands it to the toolkit, delivered to wnd's own widget: checks
    // how the platform turns it into messages. Modifiers are MK_CONTROL and MK_SHIFT.
    static void ToolkitKey(CWnd* wnd, bool press, UINT virtualKey, const CString& text, UINT modifiers,
                           bool autoRepeat = false);
    static void ToolkitMouseMove(CWnd* wnd, CPoint client, UINT modifiers);
    static void ToolkitInputMethodCommit(CWnd* wnd, const CString& text);
    // A key pressed and released while a toolkit pop-up (a drop-down calendar) is open, delivered
    // where the toolkit sends keys: its focus widget. False when no pop-up holds the focus.
    static bool ToolkitPopupKey(UINT virtualKey);
    // The window manager gives the activation to a top-level window or takes it away.
    static void ToolkitActivation(CWnd* topLevel, bool active);
    // Whether a top-level window is set up to be shown without taking the activation.
    static bool ShowsWithoutActivation(CWnd* topLevel);

    // What the window shows now, its children included.
    static CImage Render(CWnd* wnd);
    // The primary screen as the windowing system shows it (on a real or virtual X display this
    // checks the path to the screen, not just our images); saved as PNG.
    static bool SaveScreen(const CString& path);

    // Scripted answers, each used once, in order.
    static void AnswerDialog(std::function<void(CDialog&)> answer);
    static void AnswerDialogWith(int result);
    static void AnswerMessageBox(int result);
    static void AnswerFileDialog(const CString& path);
    static void CancelFileDialog();
    static void AnswerMenu(UINT commandId);

    static std::vector<std::string> TakeProblems();
    static std::vector<CString> MessageBoxTexts();
    // Filters the file dialogs were opened with, in order.
    static std::vector<CString> FileDialogFilters();
    // Where each file dialog opened (its folder, or folder and file name), in order.
    static std::vector<CString> FileDialogStarts();
    // Documents the program asked the desktop to open (nothing is launched in scripted tests).
    static std::vector<CString> OpenedDocuments();
    // Whether the busy cursor (CWaitCursor) shows now, and a watcher told after every scope's
    // start or end whether it shows then; Reset() removes the watcher.
    static bool WaitCursorShown();
    static void WatchWaitCursor(std::function<void(bool shown)> watcher);

    // Called by the platform when something modal starts.
    static void ModalStarted(CDialog* dialog);
    static bool NextMessageBoxAnswer(const CString& text, UINT type, int& result);
    static bool NextFileDialogAnswer(const CString& filter, const CString& start, CString& path,
                                     bool& accepted);
    static bool NextMenuAnswer(UINT& commandId);
    static bool DocumentOpened(const CString& path);
    static void WaitCursorChanged();
};

#pragma once

// Private to platform/: which window gets input (focus, capture, hover and leave tracking, the
// pre-translate chain), the registry of live windows by handle, and painting a window.

#include "platform/WinTypes.h"
#include "platform/WindowDefs.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <Qt>

#include <cstdint>

class CWnd;

class WindowRouter
{
public:
    static HWND Register(CWnd* wnd);
    static void Unregister(CWnd* wnd);
    static CWnd* Lookup(HWND hwnd);
    static int Depth(const CWnd* wnd);

    // Runs the pre-translate chain, then dispatches; false when a window consumed it first.
    static bool RouteQueued(MSG& msg);
    static void RouteMouse(CWnd* hit, QPoint screen, UINT message, UINT keyFlags, short wheelDelta);
    // autoRepeat marks a key-down of a key that was already down.
    static void RouteKey(CWnd* receiver, UINT message, UINT virtualKey, const std::u16string& text,
                         bool autoRepeat = false);
    // Text that comes without a key (an input method's committed text): one WM_CHAR per unit.
    static void RouteCharacters(CWnd* receiver, const std::u16string& text);
    // Ctrl, Shift and Alt as the windowing system reports them with an input event, so a key let
    // go while another program had the keyboard does not stay down.
    static void SyncModifiers(Qt::KeyboardModifiers modifiers);
    // A top-level window of ours gained or lost the activation: the focus leaves with it and
    // comes back to where it was.
    static void ActivationChanged(CWnd* topLevel, bool active);
    // The window is being hidden: a focus inside it moves out.
    static void FocusLeavesHidden(CWnd* wnd);
    static bool IsInputEnabled(const CWnd* wnd);

    static CWnd* Focus();
    static CWnd* ChangeFocus(CWnd* wnd);
    static CWnd* Capture();
    static CWnd* ChangeCapture(CWnd* wnd);
    static void TrackMouse(CWnd* wnd, DWORD flags, DWORD hoverTime);
    static void HoverElapsed(HWND hwnd);
    static void Forget(CWnd* wnd);
    static void SetCursorShape(int cursorId);
    static QPoint LastCursor();
    static UINT KeyFlags();
    static bool IsKeyDown(UINT virtualKey);

    struct Caret
    {
        CWnd* owner = nullptr;
        QRect rect;
        int hideCount = 1;
    };
    static Caret& TheCaret();
    static void CaretChanged();

    static void PaintWindow(CWnd* wnd);
    // The top-level window whose paint is running, if any.
    static CWnd* PaintingTopLevel();
    static void EnsureBacking(CWnd* wnd);
    static QImage Beneath(CWnd* wnd, QRect screenRect);
    static QImage ScreenImage(const CWnd* exclude);
    static void BackingChanged(CWnd* wnd);
};

/*
 * Provides windows with handles, styles and messages on top of Qt widgets. Each CWnd keeps its
 * data in a WindowState; a live one also has a handle registered with WindowRouter and a
 * QtWindowHost widget, while a null m_hWnd means that there is no window. A message passes from
 * SendMessage through WindowProc to its handler, and what is left over reaches DefWindowProc.
 * Creating, destroying, showing and moving are carried over to the user-interface thread when a
 * worker asks for them. A handler can destroy its window, so the handle is checked again after
 * messages are sent.
 */
#include "platform/CWnd.h"

#include "platform/CClientDC.h"
#include "platform/CDC.h"
#include "platform/CPaintDC.h"
#include "platform/ImagePool.h"
#include "platform/QtBridge.h"
#include "platform/QtMessagePump.h"
#include "platform/QtWindowHost.h"
#include "platform/UiLoop.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// Not owned. The destructor of the window it points to clears it, so it does not dangle.
CWnd* mainWnd = nullptr;

QWidget* TopLevelHost(CWnd* wnd)
{
    CWnd* top = wnd ? wnd->GetTopLevelParent() : nullptr;
    return top ? static_cast<QWidget*>(top->State().host) : nullptr;
}

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle)
{
    Qt::WindowFlags flags = Qt::Window;
    // WS_CAPTION covers more than one bit, as in the Windows API (border and dialog frame), so all
    // of them must be set: a border alone still gives a frameless window.
    if ((style & WS_CAPTION) != WS_CAPTION) {
        flags |= Qt::FramelessWindowHint;
    }
    if (exStyle & WS_EX_TOPMOST) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

} // namespace

// The state exists before any window does, so a font or background colour set early is kept. Text,
// style and id are overwritten by the creation.
CWnd::CWnd() : m_state(std::make_unique<WindowState>())
{
    m_state->wnd = this;
}

CWnd::~CWnd()
{
    // Virtual calls made from this destructor reach only CWnd's own versions. A derived class that
    // relies on its OnDestroy or PostNcDestroy has to destroy the window before this point.
    if (m_hWnd) {
        DestroyWindow();
    }
    if (mainWnd == this) {
        mainWnd = nullptr;
    }
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID)
{
    // The first argument, the window class name in the Windows API, has no effect here or in
    // CreateEx.
    return CreateEx(0, nullptr, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID)
{
    // The lambda writes to this local by reference, so the pattern relies on RunOnUiThread
    // returning only after the lambda has run. The same holds for its other uses below.
    BOOL created = FALSE;
    RunOnUiThread(
        [&] { created = CreateOnUiThread(dwExStyle, lpszWindowName, dwStyle, rect, pParentWnd, nID); });
    return created;
}

BOOL CWnd::CreateOnUiThread(DWORD dwExStyle, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                            CWnd* pParentWnd, UINT nID)
{
    // Refuses a second window for the same object and a child without a living parent, before
    // anything has been changed.
    if (m_hWnd || ((dwStyle & WS_CHILD) && !(pParentWnd && pParentWnd->m_hWnd))) {
        return FALSE;
    }
    UiInitialize();
    auto& state = *m_state;
    // WS_VISIBLE is held back so that ShowWindow at the end sees a change from hidden to visible;
    // otherwise it would send no WM_SHOWWINDOW and ask for no first redraw.
    state.style = dwStyle & ~WS_VISIBLE;
    state.exStyle = dwExStyle;
    state.id = static_cast<int>(nID);
    state.text = lpszWindowName ? CString(lpszWindowName) : CString();
    state.enabled = (dwStyle & WS_DISABLED) == 0;
    state.backingNeedsBeneath = true;
    // The handle has to exist first: SendMessage does nothing without one, and WM_CREATE must
    // arrive.
    m_hWnd = WindowRouter::Register(this);
    // A child is entered in its parent's list of children, any other window in the owned list of
    // its owner. DestroyWindow relies on both lists to take dependent windows down with it.
    if (dwStyle & WS_CHILD) {
        state.parent = pParentWnd;
        pParentWnd->m_state->children.push_back(this);
        state.host = new QtWindowHost(this, pParentWnd->m_state->host, Qt::Widget);
        // Hidden until ShowWindow: a child the toolkit has not been told to hide would appear
        // with its parent, unpainted, over its visible siblings.
        state.host->hide();
    } else {
        // A child given as the parent is replaced by the top-level window above it: a pop-up
        // opened from a button belongs to the button's dialog.
        state.owner = pParentWnd ? pParentWnd->GetTopLevelParent() : nullptr;
        if (state.owner) {
            state.owner->m_state->owned.push_back(this);
        }
        state.host = new QtWindowHost(this, TopLevelHost(state.owner), TopLevelFlags(dwStyle, dwExStyle));
        state.host->setWindowTitle(ToQString(state.text));
    }
    state.host->setGeometry(ToQRect(rect));
    // Called with handle and widget in place but before WM_CREATE is sent.
    PreSubclassWindow();
    CREATESTRUCT cs;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    // Sizes come from the edges: left 10 and right 110 give a width of 100.
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(dwStyle);
    cs.dwExStyle = dwExStyle;
    // A handler rejects the window by returning -1; everything built so far is then taken down in
    // the usual way.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window without returning -1.
    if (!m_hWnd) {
        return FALSE;
    }
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs.cx, cs.cy));
    // The cast to WORD keeps the low 16 bits of a negative coordinate: -5 travels as 0xFFFB, and
    // GET_X_LPARAM reads it back as -5.
    SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(cs.x), static_cast<WORD>(cs.y)));
    if (m_hWnd && (dwStyle & WS_VISIBLE)) {
        ShowWindow(SW_SHOW);
    }
    // The size, move and show handlers may have destroyed the window too, so the handle decides
    // the result.
    return m_hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) {
        return FALSE;
    }
    // Widgets may be touched only on the user-interface thread, so the whole teardown moves there.
    if (!IsUiThread()) {
        BOOL result = FALSE;
        RunOnUiThread([&] { result = DestroyWindow(); });
        return result;
    }
    auto& state = *m_state;
    // A nested call, for instance from OnDestroy, reports success and leaves the work to the outer
    // one.
    if (state.destroying) {
        return TRUE;
    }
    state.destroying = true;
    // Capture and focus are given up while the handle is still valid and registered, so that
    // neither is left pointing at a dead window.
    if (WindowRouter::Capture() == this) {
        WindowRouter::ChangeCapture(nullptr);
    }
    if (WindowRouter::Focus() == this) {
        WindowRouter::ChangeFocus(nullptr);
    }
    // Sent before owned windows and children are destroyed, so the handler can still read from
    // them, for example the text of an input field.
    SendMessage(WM_DESTROY);
    // Copies of both lists are walked, because each destroyed window erases itself from the
    // original and would invalidate the iterators.
    for (CWnd* owned : std::vector<CWnd*>(state.owned)) {
        owned->DestroyWindow();
    }
    for (CWnd* child : std::vector<CWnd*>(state.children)) {
        child->DestroyWindow();
    }
    // Timers are found by the handle, so they have to be stopped before it is cleared.
    QtMessagePump::Instance().KillTimers(m_hWnd);
    WindowRouter::Forget(this);
    if (state.parent) {
        std::erase(state.parent->m_state->children, this);
    }
    if (state.owner) {
        std::erase(state.owner->m_state->owned, this);
    }
    WindowRouter::Unregister(this);
    if (QtWindowHost* host = state.host) {
        // Deleted later: we may be inside one of this widget's own event handlers.
        host->Detach();
        host->hide();
        host->deleteLater();
    }
    // From here the state is brought back to that of an object without a window, so Create can be
    // called on it again.
    state.host = nullptr;
    state.parent = nullptr;
    state.owner = nullptr;
    state.children.clear();
    state.owned.clear();
    ImagePool::Give(state.backing);
    state.dirty = false;
    state.trackFlags = 0;
    state.style &= ~WS_VISIBLE;
    state.destroying = false;
    m_hWnd = nullptr;
    // Comes last, with the handle cleared and all links cut: an override meets an object that no
    // longer has a window.
    PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy() {}
void CWnd::PreSubclassWindow() {}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return WindowRouter::Lookup(hWnd);
}

BOOL CWnd::IsWindowVisible() const
{
    if (!m_hWnd || !(m_state->style & WS_VISIBLE)) {
        return FALSE;
    }
    // Each ancestor has to be visible as well: a child with WS_VISIBLE inside a hidden parent
    // gives FALSE. An owner plays no part.
    return m_state->parent ? m_state->parent->IsWindowVisible() : TRUE;
}

BOOL CWnd::IsWindowEnabled() const
{
    // Only the window's own flag counts; a disabled parent does not make its children report as
    // disabled.
    return m_hWnd && m_state->enabled;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (m_hWnd && !IsUiThread()) {
        BOOL result = FALSE;
        RunOnUiThread([&] { result = EnableWindow(bEnable); });
        return result;
    }
    const BOOL wasDisabled = !m_state->enabled;
    // Both sides are 0 or 1, so any non-zero bEnable compares correctly. Enabling an enabled
    // window compares 0 with 0 and returns without sending WM_ENABLE.
    if (!m_hWnd || wasDisabled == !bEnable) {
        return wasDisabled;
    }
    m_state->enabled = bEnable != FALSE;
    if (bEnable) {
        m_state->style &= ~WS_DISABLED;
    } else {
        m_state->style |= WS_DISABLED;
    }
    SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE);
    return wasDisabled;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd) {
        return FALSE;
    }
    if (!IsUiThread()) {
        BOOL result = FALSE;
        RunOnUiThread([&] { result = ShowWindow(nCmdShow); });
        return result;
    }
    // The window's own style bit is taken, not what is on screen, so a child shown inside a hidden
    // parent counts as visible.
    const BOOL wasVisible = (m_state->style & WS_VISIBLE) != 0;
    QtWindowHost* host = m_state->host;
    const bool show = nCmdShow != SW_HIDE;
    // Sent only for a real change and before it takes effect, so the handler still finds the old
    // state.
    if (show != (wasVisible != FALSE)) {
        SendMessage(WM_SHOWWINDOW, show ? TRUE : FALSE);
    }
    // The handler may have destroyed the window, and the host pointer taken above would then be a
    // widget waiting for deletion.
    if (!m_hWnd) {
        return wasVisible;
    }
    if (!show) {
        m_state->style &= ~WS_VISIBLE;
        host->hide();
        // Already invisible when the focus leaves, as on the desktop: the window's focus-lost
        // handler sees itself hidden.
        WindowRouter::FocusLeavesHidden(this);
        return wasVisible;
    }
    m_state->style |= WS_VISIBLE;
    if (host->isWindow()) {
        // A pop-up shown without activation never takes the activation from its owner, not even
        // when clicked, so the owner's focus stays where it is.
        const bool noActivate = nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWNA;
        host->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
        // Changing window flags makes the toolkit hide a widget that is on screen, so this is done
        // only while it is hidden and only when the flag differs.
        if (!host->isVisible() && host->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) != noActivate) {
            host->setWindowFlag(Qt::WindowDoesNotAcceptFocus, noActivate);
        }
    }
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED:
        host->showMaximized();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        host->showMinimized();
        break;
    case SW_RESTORE:
        host->showNormal();
        break;
    // The variants without activation end here too; the attribute set above makes the difference.
    default:
        host->show();
        break;
    }
    // Contents may have changed while the window was hidden, so it is redrawn with all its
    // children. Showing a visible window again skips this.
    if (!wasVisible) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return wasVisible;
}

BOOL CWnd::IsIconic() const
{
    return m_hWnd && m_state->host && m_state->host->isMinimized();
}
BOOL CWnd::IsZoomed() const
{
    return m_hWnd && m_state->host && m_state->host->isMaximized();
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    // Without SWP_NOZORDER the null first argument would mean the top position, and every move
    // would also raise the window.
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!m_hWnd) {
        return FALSE;
    }
    if (!IsUiThread()) {
        BOOL result = FALSE;
        RunOnUiThread([&] { result = SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags); });
        return result;
    }
    QtWindowHost* host = m_state->host;
    const QRect old = host->geometry();
    // Starting from the present geometry keeps whatever the flags exclude: position (10, 20) and
    // size 100 by 50, moved to (30, 40) with SWP_NOSIZE, stays 100 by 50.
    QRect wanted = old;
    if (!(nFlags & SWP_NOMOVE)) {
        wanted.moveTo(x, y);
    }
    if (!(nFlags & SWP_NOSIZE)) {
        wanted.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    }
    if (!(nFlags & SWP_NOZORDER)) {
        const HWND after = pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP;
        if (pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_TOPMOST) ||
            pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_NOTOPMOST)) {
            const bool topmost = pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_TOPMOST);
            if (host->isWindow() && host->testAttribute(Qt::WA_WState_Created)) {
                const bool visible = host->isVisible();
                host->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
                if (visible) {
                    host->show();
                }
            }
            host->raise();
        } else if (pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_BOTTOM)) {
            host->lower();
        } else if (after == HWND_TOP) {
            host->raise();
        } else if (pWndInsertAfter->m_state->host) {
            host->stackUnder(pWndInsertAfter->m_state->host);
        }
    }
    // Asking for the geometry the window already has sends no message and causes no repaint.
    if (wanted != old) {
        host->setGeometry(wanted);
        if (wanted.size() != old.size()) {
            m_state->backingNeedsBeneath = true;
            SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(wanted.width(), wanted.height()));
        }
        // The WM_SIZE handler may have destroyed the window, so each further step checks the
        // handle first.
        if (m_hWnd && wanted.topLeft() != old.topLeft()) {
            SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(wanted.x()), static_cast<WORD>(wanted.y())));
        }
        if (m_hWnd && !(nFlags & SWP_NOREDRAW)) {
            Invalidate();
        }
    }
    // Showing follows the move, so the window appears at its final place and size.
    if (m_hWnd && (nFlags & SWP_SHOWWINDOW)) {
        ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    }
    if (m_hWnd && (nFlags & SWP_HIDEWINDOW)) {
        ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (!m_hWnd) {
        return;
    }
    CRect area;
    // For a top-level window GetParent yields its owner, so a dialog is centred over the window it
    // belongs to.
    CWnd* over = pAlternateOwner ? pAlternateOwner : GetParent();
    if (over && over->m_hWnd) {
        over->GetWindowRect(&area);
    } else {
        // With no window to centre over, the part of the primary screen left free by panels is
        // used, or a fixed rectangle if the toolkit knows no screen.
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect(0, 0, 1920, 1080);
        area = FromQRect(screen);
    }
    CRect mine;
    GetWindowRect(&mine);
    // An area from 100 to 500 and a width of 200 give 100 + (400 - 200) / 2 = 200. A window larger
    // than the area gets a negative offset and sticks out on both sides.
    CPoint topLeft(area.left + (area.Width() - mine.Width()) / 2,
                   area.top + (area.Height() - mine.Height()) / 2);
    if (m_state->style & WS_CHILD) {
        // The result is in screen coordinates, whereas a child is positioned relative to its
        // parent.
        GetParent()->ScreenToClient(&topLeft);
    }
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const QSize size = m_hWnd && m_state->host ? m_state->host->size() : QSize();
    *lpRect = RECT{0, 0, size.width(), size.height()};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (!m_hWnd || !m_state->host) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // Covers the widget without the title bar and frame drawn by the desktop, so it has the same
    // size as the client rectangle.
    const QPoint origin = m_state->host->mapToGlobal(QPoint(0, 0));
    const QSize size = m_state->host->size();
    *lpRect = RECT{origin.x(), origin.y(), origin.x() + size.width(), origin.y() + size.height()};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    // Without a window the point is left as it was; ScreenToClient does the same.
    if (!m_hWnd || !m_state->host) {
        return;
    }
    const QPoint screen = m_state->host->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{screen.x(), screen.y()};
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    // The two corners are converted one by one. The mapping only shifts them, so the size stays
    // the same.
    POINT topLeft{lpRect->left, lpRect->top};
    POINT bottomRight{lpRect->right, lpRect->bottom};
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    *lpRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (!m_hWnd || !m_state->host) {
        return;
    }
    const QPoint client = m_state->host->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{client.x(), client.y()};
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    POINT topLeft{lpRect->left, lpRect->top};
    POINT bottomRight{lpRect->right, lpRect->bottom};
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *lpRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

CWnd* CWnd::GetParent() const
{
    // GetOwner asks in the opposite order, but creation fills only one of the two links, so a
    // window set up there gets the same answer from both.
    return m_state->parent ? m_state->parent : m_state->owner;
}
CWnd* CWnd::GetOwner() const
{
    return m_state->owner ? m_state->owner : m_state->parent;
}

CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* wnd = this;
    // Follows parent links and never crosses to an owner: from a button in a pop-up it ends at the
    // pop-up. A top-level window returns itself.
    while (wnd->m_state->parent) {
        wnd = wnd->m_state->parent;
    }
    return const_cast<CWnd*>(wnd);
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    CWnd* old = GetParent();
    // Only a child can be moved, and only to a living parent. A refusal also returns the present
    // parent, so the result does not tell whether the move took place.
    if (!m_hWnd || !(m_state->style & WS_CHILD) || !pWndNewParent || !pWndNewParent->m_hWnd) {
        return old;
    }
    std::erase(m_state->parent->m_state->children, this);
    m_state->parent = pWndNewParent;
    pWndNewParent->m_state->children.push_back(this);
    const bool visible = (m_state->style & WS_VISIBLE) != 0;
    m_state->host->setParent(pWndNewParent->m_state->host);
    // The toolkit hides a widget when it gets a new parent, so its visibility is restored from the
    // style bit.
    m_state->host->setVisible(visible);
    m_state->backingNeedsBeneath = true;
    Invalidate();
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // Looks at direct children only, in the order they were added, so the first of several with
    // the same id is found.
    for (CWnd* child : m_state->children) {
        if (child->m_state->id == nID) {
            return child;
        }
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    return m_state->id;
}

int CWnd::SetDlgCtrlID(int nID)
{
    const int old = m_state->id;
    m_state->id = nID;
    return old;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    // Siblings are ordered by when they were added to the parent. SetWindowPos changes the
    // stacking on screen but not this order.
    switch (nCmd) {
    case GW_CHILD:
        return m_state->children.empty() ? nullptr : m_state->children.front();
    case GW_OWNER:
        return m_state->owner;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        // Windows without a parent have no list of siblings to step through.
        if (!m_state->parent) {
            return nullptr;
        }
        const auto& siblings = m_state->parent->m_state->children;
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it == siblings.end()) {
            return nullptr;
        }
        // For the second of three siblings, next gives the third and previous the first; stepping
        // past either end gives null.
        if (nCmd == GW_HWNDNEXT) {
            return it + 1 == siblings.end() ? nullptr : *(it + 1);
        }
        return it == siblings.begin() ? nullptr : *(it - 1);
    }
    default:
        return nullptr;
    }
}

std::vector<CWnd*> CWnd::GetChildren() const
{
    // Returns a copy, so destroying a child while walking the result does not upset the iteration.
    return m_state->children;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    // The climb starts at the parent of pWnd, so a window is not its own child, while
    // grandchildren do count. Null gives FALSE.
    for (const CWnd* w = pWnd ? pWnd->m_state->parent : nullptr; w; w = w->m_state->parent) {
        if (w == this) {
            return TRUE;
        }
    }
    return FALSE;
}

DWORD CWnd::GetStyle() const
{
    return m_state->style;
}
DWORD CWnd::GetExStyle() const
{
    return m_state->exStyle;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    const DWORD old = m_state->style;
    // Removal comes first, so a bit named in both arguments ends up set: 0x5 with 0x1 removed and
    // 0x2 added gives 0x6. Only the stored style changes; the widget is not told.
    m_state->style = (old & ~dwRemove) | dwAdd;
    return old != m_state->style;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    const DWORD old = m_state->exStyle;
    m_state->exStyle = (old & ~dwRemove) | dwAdd;
    return old != m_state->exStyle;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    if (m_hWnd) {
        // Goes through a message so that handlers can see the new text; DefWindowProc stores it.
        // Null is replaced here because the pointer is turned into a CString at the far end.
        SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : u""));
    } else {
        // Kept only until the window is created, since CreateEx sets the text from its own
        // argument.
        m_state->text = lpszString ? CString(lpszString) : CString();
    }
}

void CWnd::SetHoverText(const CString& text)
{
    // Needs an existing window; a text set earlier is dropped.
    if (m_hWnd && m_state->host) {
        m_state->host->setToolTip(ToQString(text));
    }
}

CString CWnd::GetHoverText() const
{
    return m_hWnd && m_state->host ? FromQString(m_state->host->toolTip()) : CString();
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = m_state->text;
}
CString CWnd::GetWindowTextString() const
{
    return m_state->text;
}
int CWnd::GetWindowTextLength() const
{
    return m_state->text.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // Only the pointer is stored, so the font object has to outlive its use by this window.
    m_state->font = pFont;
    if (m_hWnd && bRedraw) {
        Invalidate();
    }
}

CFont* CWnd::GetFont() const
{
    return m_state->font;
}

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    if (!m_hWnd) {
        return;
    }
    if (!IsUiThread()) {
        const HWND hwnd = m_hWnd;
        // A worker only queues the request. It passes the handle, not the pointer, because the
        // window may be gone when the task runs and the lookup then finds nothing. The rectangle
        // belongs to the caller and is not passed on, so the whole window is repainted.
        QtMessagePump::Instance().PostTask([hwnd, bErase] {
            if (CWnd* wnd = WindowRouter::Lookup(hwnd)) {
                wnd->Invalidate(bErase);
            }
        });
        return;
    }
    auto& state = *m_state;
    const QRect area = lpRect ? ToQRect(*lpRect) : QRect(QPoint(0, 0), state.host->size());
    // Requests merge into one bounding rectangle: 10 by 10 at (0, 0) and 10 by 10 at (20, 20) give
    // 30 by 30 at (0, 0). With nothing pending the stored rectangle is stale and is replaced.
    state.dirtyRect = state.dirty ? state.dirtyRect.united(area) : area;
    state.dirty = true;
    // Once asked for, erasing stays in force even if a later request does not want it.
    state.erase = state.erase || bErase;
    QtMessagePump::Instance().RequestPaint(m_hWnd);
}

void CWnd::ValidateRect(LPCRECT)
{
    // The rectangle is ignored: the whole pending paint is dropped, not just a part of it.
    m_state->dirty = false;
    m_state->erase = false;
}

void CWnd::UpdateWindow()
{
    if (!m_hWnd) {
        return;
    }
    // A child starts from its parent's pixels: a parent whose paint is still waiting goes first,
    // or the child would keep a blank patch where the parent's picture belongs.
    if ((m_state->style & WS_CHILD) && m_state->parent) {
        m_state->parent->UpdateWindow();
    }
    // Repeated calls cost little, as a window with nothing pending is not painted again.
    if (m_state->dirty) {
        WindowRouter::PaintWindow(this);
    }
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags)
{
    if (!m_hWnd) {
        return FALSE;
    }
    if (flags & RDW_INVALIDATE) {
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    }
    if (flags & RDW_ALLCHILDREN) {
        // Children are invalidated whole, because the rectangle is in this window's coordinates.
        // RDW_UPDATENOW is taken out so that it does not make them paint ahead of this window.
        for (CWnd* child : std::vector<CWnd*>(m_state->children)) {
            child->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
        }
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow();
    }
    return TRUE;
}

CDC* CWnd::GetDC()
{
    // Each call creates a new object; the caller has to hand it to ReleaseDC, which deletes it.
    return m_hWnd ? new CClientDC(this) : nullptr;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC) {
        return 0;
    }
    delete pDC;
    return 1;
}

CWnd* CWnd::SetFocus()
{
    // A missing window leaves the focus alone and reports its present holder; otherwise the
    // previous holder is returned.
    if (!m_hWnd) {
        return WindowRouter::Focus();
    }
    CWnd* old = nullptr;
    RunOnUiThread([&] { old = WindowRouter::ChangeFocus(this); });
    return old;
}

CWnd* CWnd::GetFocus()
{
    return WindowRouter::Focus();
}

CWnd* CWnd::SetCapture()
{
    CWnd* old = WindowRouter::Capture();
    if (m_hWnd) {
        WindowRouter::ChangeCapture(this);
    }
    return old;
}

CWnd* CWnd::GetCapture()
{
    return WindowRouter::Capture();
}

CWnd* CWnd::SetActiveWindow()
{
    // The headless platform has no window manager to ask.
    if (m_hWnd && m_state->host && QGuiApplication::platformName() != u"offscreen"_qs) {
        m_state->host->raise();
        m_state->host->activateWindow();
    }
    // The previously active window is not determined, so the answer is null in every case.
    return nullptr;
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight)
{
    auto& caret = WindowRouter::TheCaret();
    // Announced before the fields change, as in DestroyCaret, while the caret still names its
    // earlier owner and place.
    WindowRouter::CaretChanged();
    caret.owner = this;
    caret.rect = QRect(0, 0, std::max(nWidth, 1), std::max(nHeight, 1));
    // A new caret starts hidden, and one ShowCaret brings the count to 0. After two calls of
    // HideCaret it takes two of ShowCaret to get back there.
    caret.hideCount = 1;
}

void CWnd::ShowCaret()
{
    auto& caret = WindowRouter::TheCaret();
    // The count never drops below 0, so surplus calls cannot cancel a later HideCaret. Windows
    // that do not own the caret have no effect on it.
    if (caret.owner == this && caret.hideCount > 0) {
        --caret.hideCount;
        WindowRouter::CaretChanged();
    }
}

void CWnd::HideCaret()
{
    auto& caret = WindowRouter::TheCaret();
    if (caret.owner == this) {
        ++caret.hideCount;
        WindowRouter::CaretChanged();
    }
}

void CWnd::SetCaretPos(POINT point)
{
    // The program has a single caret, so this moves it whoever owns it; its size is kept.
    WindowRouter::TheCaret().rect.moveTo(point.x, point.y);
    WindowRouter::CaretChanged();
}

CPoint CWnd::GetCaretPos()
{
    const QPoint at = WindowRouter::TheCaret().rect.topLeft();
    return CPoint(at.x(), at.y());
}

HDC GetDC(HWND hWnd)
{
    CWnd* wnd = WindowRouter::Lookup(hWnd);
    // A null handle is accepted and gives a context without a window; an unknown handle fails.
    if (hWnd && !wnd) {
        return nullptr;
    }
    // Only the handle is passed out. The global ReleaseDC finds the object through it and deletes
    // it, so every successful call needs its release.
    return (new CClientDC(wnd))->GetSafeHdc();
}

int ReleaseDC(HWND, HDC hDC)
{
    // Deletes the object behind the handle, so it is meant for handles from GetDC and not for a
    // CDC whose lifetime belongs to someone else.
    CDC* dc = CDC::FromHandle(hDC);
    if (!dc) {
        return 0;
    }
    delete dc;
    return 1;
}

BOOL DestroyCaret()
{
    WindowRouter::CaretChanged();
    // Read before the assignment below, which puts a fresh caret without this owner in place.
    const bool had = WindowRouter::TheCaret().owner != nullptr;
    WindowRouter::TheCaret() = WindowRouter::Caret();
    return had ? TRUE : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd) {
        return 0;
    }
    // Handlers are meant to run on the user-interface thread, so a worker's message is handed
    // over. If there is no message pump, it is handled directly on the calling thread.
    if (!IsUiThread() && QtMessagePump::Exists()) {
        return QtMessagePump::Instance().SendFromWorker(m_hWnd, message, wParam, lParam);
    }
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    if (!m_hWnd) {
        return 0;
    }
    // The last argument, a callback in the Windows API, is ignored; WM_TIMER reaches OnTimer with
    // this id.
    RunOnUiThread([&] { QtMessagePump::Instance().SetTimer(m_hWnd, nIDEvent, nElapse); });
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (!m_hWnd) {
        return FALSE;
    }
    bool killed = false;
    RunOnUiThread([&] { killed = QtMessagePump::Instance().KillTimer(m_hWnd, nIDEvent); });
    return killed ? TRUE : FALSE;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& state = *m_state;
    // Messages nest: a mouse handler may resize its window and so cause WM_SIZE in between.
    // Restoring the values lets a later Default in the outer handler act on the mouse message and
    // not on the size.
    const UINT savedMessage = state.currentMessage;
    const WPARAM savedWParam = state.currentWParam;
    const LPARAM savedLParam = state.currentLParam;
    state.currentMessage = message;
    state.currentWParam = wParam;
    state.currentLParam = lParam;
    bool handled = true;
    LRESULT result = DispatchStandardMessage(message, wParam, lParam, handled);
    // Base handlers call Default themselves, so running DefWindowProc for a handled message would
    // apply the default twice.
    if (!handled) {
        result = DefWindowProc(message, wParam, lParam);
    }
    state.currentMessage = savedMessage;
    state.currentWParam = savedWParam;
    state.currentLParam = savedLParam;
    return result;
}

LRESULT CWnd::DispatchStandardMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Both halves are read as signed numbers, since a captured mouse can be left of or above the
    // window. Messages that carry no point do not use it.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    const UINT flags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        // Width and height are the two unsigned halves: 640 by 480 arrives as 0x01E00280.
        OnSize(flags, LOWORD(static_cast<std::uint64_t>(lParam)), HIWORD(static_cast<std::uint64_t>(lParam)));
        return 0;
    case WM_MOVE:
        OnMove(point.x, point.y);
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case WM_MOUSEMOVE:
        OnMouseMove(flags, point);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, point);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, point);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, point);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, point);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, point);
        return 0;
    case WM_MOUSEWHEEL:
        // wParam carries the keys in its low half and the signed turn in its high half, so turning
        // backwards gives a negative number.
        return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), point);
    case WM_MOUSEHOVER:
        OnMouseHover(flags, point);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(flags, LOWORD(static_cast<std::uint64_t>(lParam)),
                  HIWORD(static_cast<std::uint64_t>(lParam)));
        return 0;
    case WM_KEYUP:
        OnKeyUp(flags, LOWORD(static_cast<std::uint64_t>(lParam)),
                HIWORD(static_cast<std::uint64_t>(lParam)));
        return 0;
    case WM_CHAR:
        OnChar(flags, LOWORD(static_cast<std::uint64_t>(lParam)), HIWORD(static_cast<std::uint64_t>(lParam)));
        return 0;
    case WM_SETFOCUS:
        OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    case WM_CAPTURECHANGED:
        // The other window comes in lParam here, whereas the focus messages carry it in wParam.
        OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam)));
        return 0;
    case WM_SETCURSOR:
        return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)),
                           LOWORD(static_cast<std::uint64_t>(lParam)),
                           HIWORD(static_cast<std::uint64_t>(lParam)));
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) {
            return 0;
        }
        // A handler can decline a command or notification by returning FALSE; the message then
        // goes on to DefWindowProc.
        handled = false;
        return 0;
    case WM_NOTIFY: {
        // Passed by pointer because the handler gives two answers: whether it dealt with the
        // notification, and the value for the sender.
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) {
            return result;
        }
        handled = false;
        return 0;
    }
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case WM_ENABLE:
        OnEnable(static_cast<BOOL>(wParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDown(flags, point);
        return 0;
    // Messages without a handler of their own, WM_SETTEXT among them, go to DefWindowProc.
    default:
        handled = false;
        return 0;
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd) {
        return 0;
    }
    switch (message) {
    case WM_SETTEXT:
        m_state->text = CString(reinterpret_cast<LPCTSTR>(lParam));
        // Only a top-level window has a title bar to update; for a child the text is just stored.
        if (!(m_state->style & WS_CHILD) && m_state->host) {
            m_state->host->setWindowTitle(ToQString(m_state->text));
        }
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND: {
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        // Without a device nothing can be filled, and FALSE tells the sender that the background
        // was not erased.
        if (!pDC) {
            return FALSE;
        }
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, m_state->background);
        return TRUE;
    }
    case WM_CLOSE:
        // Closing means destruction by default. An OnClose that does not call Default keeps the
        // window open.
        DestroyWindow();
        return 0;
    case WM_MOUSEWHEEL:
        // Unhandled wheel turns go to the parent, as on the desktop.
        if ((m_state->style & WS_CHILD) && m_state->parent) {
            return m_state->parent->SendMessage(message, wParam, lParam);
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off, as Windows reserves them for itself: 0xF012 is
        // compared as 0xF010.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            return 0;
        case SC_CLOSE:
            // Goes through WM_CLOSE instead of destroying at once, so OnClose can still refuse.
            SendMessage(WM_CLOSE);
            return 0;
        default:
            return 0;
        }
    case WM_NCLBUTTONDOWN:
        // A press on the caption (or what the window calls its caption) drags the top-level.
        if (wParam == HTCAPTION && m_state->host && m_state->host->windowHandle()) {
            m_state->host->windowHandle()->startSystemMove();
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT CWnd::Default()
{
    // Uses the arguments WindowProc stored for the message being handled, so changes a handler
    // makes to its own parameters have no effect. It is meant to be called from within a handler.
    return DefWindowProc(m_state->currentMessage, m_state->currentWParam, m_state->currentLParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    // FALSE lets the message go on to its window; an override returns TRUE to use it up.
    return FALSE;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // DefWindowProc answers 0 to WM_CREATE, which lets the creation go on. Most base handlers
    // below likewise pass their message to Default, so an override that calls its base version
    // keeps the default treatment.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnPaint()
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    // Without an override the turn climbs through Default from child to parent until some window
    // deals with it.
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseLeave()
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
BOOL CWnd::OnCommand(WPARAM, LPARAM)
{
    // FALSE instead of Default: DispatchStandardMessage already sends a declined command on to
    // DefWindowProc, and calling Default here would do it twice.
    return FALSE;
}
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*)
{
    // The result is left unset, as the caller reads it only after TRUE.
    return FALSE;
}
UINT CWnd::OnGetDlgCode()
{
    // DefWindowProc gives 0, so a window without an override asks for no special keys.
    return static_cast<UINT>(Default());
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnClose()
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void CWnd::SetBackgroundColor(COLORREF colour)
{
    // Takes effect at the next WM_ERASEBKGND; nothing is repainted here, so a visible window also
    // needs an Invalidate.
    m_state->background = colour;
}

CWnd* AfxGetMainWnd()
{
    return mainWnd;
}
void AfxSetMainWnd(CWnd* pWnd)
{
    mainWnd = pWnd;
}

BOOL IsWindow(HWND hWnd)
{
    // A handle counts as a window from its registration in CreateEx until DestroyWindow
    // unregisters it.
    return WindowRouter::Lookup(hWnd) != nullptr;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsUiThread()) {
        // A worker without a message pump gets 0 here, whereas the member function would run the
        // handler on the worker. The lookup is left to the user-interface thread.
        return QtMessagePump::Exists()
                   ? QtMessagePump::Instance().SendFromWorker(hWnd, message, wParam, lParam)
                   : 0;
    }
    CWnd* wnd = WindowRouter::Lookup(hWnd);
    return wnd ? wnd->SendMessage(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // TRUE means only that the message was queued; the window may still be destroyed before it is
    // delivered.
    if (!hWnd || !QtMessagePump::Exists() || !WindowRouter::Lookup(hWnd)) {
        return FALSE;
    }
    QtMessagePump::Instance().Post(hWnd, message, wParam, lParam);
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    CWnd* wnd = lpEventTrack ? WindowRouter::Lookup(lpEventTrack->hwndTrack) : nullptr;
    if (!wnd) {
        return FALSE;
    }
    WindowRouter::TrackMouse(wnd, lpEventTrack->dwFlags, lpEventTrack->dwHoverTime);
    return TRUE;
}

BOOL ReleaseCapture()
{
    WindowRouter::ChangeCapture(nullptr);
    return TRUE;
}

HWND GetCapture()
{
    return WindowRouter::Capture() ? WindowRouter::Capture()->m_hWnd : nullptr;
}
HWND GetFocus()
{
    return WindowRouter::Focus() ? WindowRouter::Focus()->m_hWnd : nullptr;
}

HCURSOR LoadCursor(HINSTANCE, int cursorId)
{
    // A cursor handle is merely the id in pointer form, so there is nothing to free and SetCursor
    // can turn it back into the id.
    return reinterpret_cast<HCURSOR>(static_cast<std::intptr_t>(cursorId));
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    // Remembered between calls to report the previous cursor, with the arrow as the first one.
    static HCURSOR current = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR old = current;
    current = hCursor;
    WindowRouter::SetCursorShape(static_cast<int>(reinterpret_cast<std::intptr_t>(hCursor)));
    return old;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    const QPoint point = WindowRouter::LastCursor();
    *lpPoint = POINT{point.x(), point.y()};
    return TRUE;
}

SHORT GetKeyState(int nVirtKey)
{
    // Only the high bit is given, for a key that is down. As a SHORT that is -32768, so both a
    // test for a negative value and a mask with 0x8000 work; no toggle state is reported.
    return WindowRouter::IsKeyDown(static_cast<UINT>(nVirtKey)) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int nVirtKey)
{
    // No separate state is kept for this call, so both functions give the same answer.
    return GetKeyState(nVirtKey);
}

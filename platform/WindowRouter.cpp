/*
 * Turns toolkit input into window messages and keeps the images that windows paint into. Mouse and
 * key entry points first update the shared button, key and cursor state, then choose a target from
 * the capture, focus or hit window, and pass a MSG through RouteQueued, which offers it to the
 * pre-translate chain before dispatch. Handlers may destroy windows at nearly every step, so code
 * that continues after a call often holds handles and looks them up again. Painting makes sure a
 * backing image exists, sends WM_PAINT and then asks the host widget to redraw.
 */
#include "platform/WindowRouter.h"

#include "platform/CWnd.h"
#include "platform/ImagePool.h"
#include "platform/QtMessagePump.h"
#include "platform/QtWindowHost.h"
#include "platform/UiClock.h"
#include "platform/WindowState.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

namespace {

// Guards registry and lastHandle only; the focus, capture, mouse and key state below is used
// without a lock. It is not recursive, so no code that might call Lookup may run while it is held.
std::mutex registryMutex;
std::unordered_map<HWND, CWnd*> registry;
// Handles are never reused, so a message for a destroyed window cannot reach a newer one.
std::uintptr_t lastHandle = 0x10000;

// Non-owning, like captureWnd and mouseWnd. Forget must clear these before a window's memory goes
// away.
CWnd* focusWnd = nullptr;
CWnd* paintingTopLevel = nullptr;
CWnd* captureWnd = nullptr;
CWnd* mouseWnd = nullptr;
QPoint lastCursor;
// MK_ bits for the left and right buttons, kept from routed presses and releases and merged into
// the flags of each mouse message.
UINT buttonsDown = 0;
std::set<UINT> keysDown;

// The casts to WORD keep the low 16 bits, so -10 is stored as 0xFFF6 and GET_X_LPARAM reads -10
// again. Coordinates outside -32768 to 32767 wrap.
LPARAM PackPoint(QPoint point)
{
    return MAKELPARAM(static_cast<WORD>(point.x()), static_cast<WORD>(point.y()));
}

// Decided by style and not by a null parent, so an owned pop-up counts as top-level.
bool IsTopLevel(const CWnd* wnd)
{
    return (wnd->State().style & WS_CHILD) == 0;
}

Qt::CursorShape ShapeFor(int cursorId)
{
    switch (cursorId) {
    case IDC_IBEAM:
        return Qt::IBeamCursor;
    case IDC_WAIT:
        return Qt::WaitCursor;
    case IDC_CROSS:
        return Qt::CrossCursor;
    case IDC_SIZEWE:
        return Qt::SizeHorCursor;
    case IDC_SIZENS:
        return Qt::SizeVerCursor;
    case IDC_SIZEALL:
        return Qt::SizeAllCursor;
    case IDC_HAND:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void SendLeave(CWnd* wnd)
{
    if (!wnd || !(wnd->State().trackFlags & TME_LEAVE)) {
        return;
    }
    // A tracking request is good for one leave. Clearing both kinds also ends a pending hover,
    // since the pointer is no longer over the window; the window must call TrackMouse again to
    // hear more.
    wnd->State().trackFlags &= ~(TME_LEAVE | TME_HOVER);
    QtMessagePump::Instance().ScheduleHover(wnd->m_hWnd, 0);
    // Posted and not sent, so the handler does not run in the middle of RouteMouse or TrackMouse.
    wnd->PostMessage(WM_MOUSELEAVE);
}

// The window that gets keys: the focus window, else the window the toolkit delivered them to.
CWnd* KeyTarget(CWnd* receiver)
{
    // A disabled or hidden focus window falls back to the receiver, which is then checked too.
    // When neither accepts input the result is null and the key goes nowhere.
    CWnd* target = focusWnd && WindowRouter::IsInputEnabled(focusWnd) ? focusWnd : receiver;
    return target && WindowRouter::IsInputEnabled(target) ? target : nullptr;
}

void SendCharacters(HWND hwnd, const std::u16string& text)
{
    for (char16_t ch : text) {
        MSG chr;
        chr.hwnd = hwnd;
        chr.message = WM_CHAR;
        chr.wParam = ch;
        chr.lParam = 1;
        // Handling one character can destroy the window, so the handle is checked before each; the
        // rest of the text is then dropped.
        if (!WindowRouter::Lookup(hwnd)) {
            return;
        }
        WindowRouter::RouteQueued(chr);
    }
}

// True when top is owner itself or a pop-up that owner owns, directly or through others.
bool OwnedBy(CWnd* top, const CWnd* owner)
{
    // Follows owner links only, so top must be a top-level window; a child has to be turned into
    // its top-level parent first. A null top gives false.
    for (CWnd* w = top; w; w = w->State().owner) {
        if (w == owner) {
            return true;
        }
    }
    return false;
}

// Copies the pixels of `from` at `region` into `into`, which has the region's size; false (and
// nothing copied) unless the region lies wholly inside `from` and both store 32-bit pixels alike.
bool CopyWhole(QImage& into, const QImage& from, QRect region)
{
    if (!from.rect().contains(region) || into.size() != region.size() || from.format() != into.format() ||
        from.depth() != 32) {
        return false;
    }
    // Four bytes per pixel. Rows are copied singly because the two images can have different row
    // lengths: a region at left 10 and 50 wide copies 200 bytes from byte offset 40 of each source
    // row.
    const auto rowBytes = static_cast<size_t>(region.width()) * 4;
    for (int row = 0; row < region.height(); ++row) {
        std::memcpy(into.scanLine(row), from.constScanLine(region.top() + row) + region.left() * 4, rowBytes);
    }
    return true;
}

} // namespace

HWND WindowRouter::Register(CWnd* wnd)
{
    std::lock_guard lock(registryMutex);
    // The first handle is 0x10010. Values must keep growing, because ScreenImage sorts by handle
    // to get creation order.
    lastHandle += 0x10;
    HWND hwnd = reinterpret_cast<HWND>(lastHandle);
    registry[hwnd] = wnd;
    return hwnd;
}

void WindowRouter::Unregister(CWnd* wnd)
{
    std::lock_guard lock(registryMutex);
    registry.erase(wnd->m_hWnd);
}

CWnd* WindowRouter::Lookup(HWND hwnd)
{
    if (!hwnd) {
        return nullptr;
    }
    std::lock_guard lock(registryMutex);
    auto found = registry.find(hwnd);
    return found == registry.end() ? nullptr : found->second;
}

// Counts the window itself: null gives 0, an unowned top-level window 1, its child 2. The parent
// link is preferred, and the owner link is followed where there is no parent.
int WindowRouter::Depth(const CWnd* wnd)
{
    int depth = 0;
    for (const CWnd* w = wnd; w; w = w->State().parent ? w->State().parent : w->State().owner) {
        ++depth;
    }
    return depth;
}

// True means only that no window consumed the message, not that it was delivered: a vanished
// target also returns true.
bool WindowRouter::RouteQueued(MSG& msg)
{
    CWnd* target = Lookup(msg.hwnd);
    if (!target) {
        return true;
    }
    // Handles and not pointers, because a PreTranslateMessage call can destroy windows further
    // along the chain; each one is looked up again just before its turn.
    std::vector<HWND> chain;
    for (CWnd* w = target; w; w = w->GetParent()) {
        chain.push_back(w->m_hWnd);
        // The top-level window is the last to see the message, so it does not pass on to an owner.
        if (IsTopLevel(w)) {
            break;
        }
    }
    for (HWND hwnd : chain) {
        CWnd* w = Lookup(hwnd);
        if (w && w->PreTranslateMessage(&msg)) {
            return false;
        }
    }
    // Skips dispatch if the chain destroyed the target or changed msg.hwnd.
    if (Lookup(msg.hwnd) == target) {
        target->SendMessage(msg.message, msg.wParam, msg.lParam);
    }
    return true;
}

bool WindowRouter::IsInputEnabled(const CWnd* wnd)
{
    if (!wnd || !wnd->IsWindowVisible()) {
        return false;
    }
    // A disabled ancestor blocks its children even when their own flag is set. Owners are not
    // considered, so a pop-up still takes input while its owner is disabled, as a modal dialog
    // needs.
    for (const CWnd* w = wnd; w; w = w->State().parent) {
        if (!w->State().enabled) {
            return false;
        }
    }
    return true;
}

void WindowRouter::RouteMouse(CWnd* hit, QPoint screen, UINT message, UINT keyFlags, short wheelDelta)
{
    if (!hit) {
        // During capture the pointer may leave all windows without ending the hover state;
        // otherwise the last window gets its leave.
        if (!captureWnd) {
            SendLeave(mouseWnd);
            mouseWnd = nullptr;
        }
        return;
    }
    lastCursor = screen;
    // Button state is updated before the enabled check below, so a press or release over a
    // disabled window is still recorded. A double-click message stands for the second press and
    // counts as down.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        buttonsDown |= MK_LBUTTON;
    }
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) {
        buttonsDown |= MK_RBUTTON;
    }
    if (message == WM_LBUTTONUP) {
        buttonsDown &= ~MK_LBUTTON;
    }
    if (message == WM_RBUTTONUP) {
        buttonsDown &= ~MK_RBUTTON;
    }
    // mouseWnd follows the window under the pointer even while another one has the capture.
    if (hit != mouseWnd) {
        SendLeave(mouseWnd);
        mouseWnd = hit;
    }
    CWnd* target = captureWnd ? captureWnd : hit;
    // A capturing window gets its messages even when disabled, so it can see the button release
    // that ends a drag.
    if (!captureWnd && !IsInputEnabled(target)) {
        return;
    }
    auto& state = target->State();
    // Each move restarts the wait: with a hover time of 400, a move at 1000 sets the due time to
    // 1400 and another at 1100 moves it to 1500.
    if (message == WM_MOUSEMOVE && (state.trackFlags & TME_HOVER)) {
        QtMessagePump::Instance().ScheduleHover(target->m_hWnd, UiNowMs() + state.hoverTime);
    }
    MSG msg;
    msg.hwnd = target->m_hWnd;
    msg.message = message;
    if (message == WM_MOUSEWHEEL) {
        // Wheel messages differ from the rest: the high word of wParam holds the signed distance,
        // and the point stays in screen coordinates.
        msg.wParam = MAKEWPARAM(keyFlags | buttonsDown, static_cast<WORD>(wheelDelta));
        msg.lParam = PackPoint(screen);
    } else {
        msg.wParam = keyFlags | buttonsDown;
        // Client coordinates of the target, which under capture may be negative or beyond its
        // size.
        msg.lParam = PackPoint(state.host ? state.host->mapFromGlobal(screen) : screen);
    }
    msg.pt = POINT{screen.x(), screen.y()};
    RouteQueued(msg);
}

void WindowRouter::RouteKey(CWnd* receiver, UINT message, UINT virtualKey, const std::u16string& text,
                            bool autoRepeat)
{
    // Recorded before a target is sought, so IsKeyDown stays right even when no window accepts the
    // key.
    if (message == WM_KEYDOWN) {
        keysDown.insert(virtualKey);
    } else {
        keysDown.erase(virtualKey);
    }
    CWnd* target = KeyTarget(receiver);
    if (!target) {
        return;
    }
    MSG msg;
    msg.hwnd = target->m_hWnd;
    msg.message = message;
    msg.wParam = virtualKey;
    // Bit 30 is the key's previous state; a key-up always had the key down.
    msg.lParam = message == WM_KEYDOWN ? (autoRepeat ? 0x40000001 : 1) : static_cast<LPARAM>(0xC0000001u);
    // Characters follow a key-down only when no window consumed the key first.
    if (!RouteQueued(msg) || message != WM_KEYDOWN) {
        return;
    }
    // The text goes to the window named in the message, even if handling the key-down moved the
    // focus; SendCharacters checks that it still exists.
    SendCharacters(msg.hwnd, text);
}

void WindowRouter::RouteCharacters(CWnd* receiver, const std::u16string& text)
{
    if (CWnd* target = KeyTarget(receiver)) {
        SendCharacters(target->m_hWnd, text);
    }
}

void WindowRouter::SyncModifiers(Qt::KeyboardModifiers modifiers)
{
    // Only these three are corrected; other entries in keysDown are left alone.
    const std::pair<Qt::KeyboardModifier, UINT> keys[] = {
        {Qt::ControlModifier, VK_CONTROL}, {Qt::ShiftModifier, VK_SHIFT}, {Qt::AltModifier, VK_MENU}};
    for (const auto& [modifier, virtualKey] : keys) {
        if (modifiers.testFlag(modifier)) {
            keysDown.insert(virtualKey);
        } else {
            keysDown.erase(virtualKey);
        }
    }
}

void WindowRouter::ActivationChanged(CWnd* topLevel, bool active)
{
    if (!active) {
        // The activation went to the window that holds the focus (a pop-up that took it when
        // shown): the focus stays.
        auto* now = qobject_cast<QtWindowHost*>(QApplication::activeWindow());
        // Null when no window of this kind is active, as when another program took over; the focus
        // is then given up below.
        CWnd* nowActive = now && now != topLevel->State().host ? now->Window() : nullptr;
        if (focusWnd && nowActive && focusWnd->GetTopLevelParent() == nowActive) {
            return;
        }
        // Also covers a focus inside a pop-up owned by topLevel, directly or through other owners.
        if (focusWnd && OwnedBy(focusWnd->GetTopLevelParent(), topLevel)) {
            // Must come before ChangeFocus, which sets focusWnd to null. A handle is kept because
            // the window may be destroyed before the activation returns.
            topLevel->State().lastFocus = focusWnd->m_hWnd;
            ChangeFocus(nullptr);
        }
        return;
    }
    // A focus that is already set wins over the remembered one.
    if (focusWnd || !topLevel->IsWindowVisible()) {
        return;
    }
    // The exchange uses up the memory, so it is restored at most once. A null handle or one of a
    // destroyed window gives null here.
    CWnd* remembered = Lookup(std::exchange(topLevel->State().lastFocus, nullptr));
    if (remembered && OwnedBy(remembered->GetTopLevelParent(), topLevel) && IsInputEnabled(remembered)) {
        ChangeFocus(remembered);
    }
}

void WindowRouter::FocusLeavesHidden(CWnd* wnd)
{
    if (!focusWnd || (focusWnd != wnd && !wnd->IsChild(focusWnd))) {
        return;
    }
    CWnd* parent = wnd->State().parent;
    // Only the direct parent is tried; a top-level window, or one whose parent cannot take input,
    // leaves no focus at all.
    ChangeFocus(parent && IsInputEnabled(parent) ? parent : nullptr);
}

UINT WindowRouter::KeyFlags()
{
    UINT flags = 0;
    if (keysDown.count(VK_CONTROL)) {
        flags |= MK_CONTROL;
    }
    if (keysDown.count(VK_SHIFT)) {
        flags |= MK_SHIFT;
    }
    return flags;
}

CWnd* WindowRouter::Focus()
{
    return focusWnd;
}

// Returns the previous focus window; passing null removes the focus. Asking for the current one
// sends no messages.
CWnd* WindowRouter::ChangeFocus(CWnd* wnd)
{
    CWnd* old = focusWnd;
    if (old == wnd) {
        return old;
    }
    // Set before any message goes out, so a handler that calls Focus sees the new window.
    focusWnd = wnd;
    if (old) {
        old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd ? wnd->m_hWnd : nullptr));
    }
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; that later choice stands and
    // this window is not told it gained anything.
    if (wnd && focusWnd == wnd) {
        wnd->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr));
        if (wnd->State().host) {
            wnd->State().host->setFocus(Qt::OtherFocusReason);
        }
    }
    return old;
}

CWnd* WindowRouter::Capture()
{
    return captureWnd;
}

CWnd* WindowRouter::ChangeCapture(CWnd* wnd)
{
    CWnd* old = captureWnd;
    // Updated before the old window is told, so its handler already sees the new capture. Null
    // releases it, and capturing the same window again sends nothing.
    captureWnd = wnd;
    if (old && old != wnd) {
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd ? wnd->m_hWnd : nullptr));
    }
    return old;
}

void WindowRouter::TrackMouse(CWnd* wnd, DWORD flags, DWORD hoverTime)
{
    auto& state = wnd->State();
    const DWORD kinds = flags & (TME_HOVER | TME_LEAVE);
    if (flags & TME_CANCEL) {
        // Cancels just the kinds named, so dropping a hover leaves a leave request in force.
        state.trackFlags &= ~kinds;
        if (kinds & TME_HOVER) {
            QtMessagePump::Instance().ScheduleHover(wnd->m_hWnd, 0);
        }
        return;
    }
    // Requests add up: asking for a hover keeps an earlier leave request.
    state.trackFlags |= kinds;
    if (kinds & TME_HOVER) {
        state.hoverTime = hoverTime == HOVER_DEFAULT ? 400 : hoverTime;
        QtMessagePump::Instance().ScheduleHover(wnd->m_hWnd, UiNowMs() + state.hoverTime);
    }
    // Asking for a leave while the pointer is elsewhere gets the leave at once.
    if ((kinds & TME_LEAVE) && mouseWnd != wnd) {
        SendLeave(wnd);
    }
}

void WindowRouter::HoverElapsed(HWND hwnd)
{
    // The window may have gone, or the request been cancelled, between scheduling and now.
    CWnd* wnd = Lookup(hwnd);
    if (!wnd || !(wnd->State().trackFlags & TME_HOVER)) {
        return;
    }
    // A hover fires once per request, while leave tracking stays on.
    wnd->State().trackFlags &= ~TME_HOVER;
    // Uses the last routed mouse position, converted to client coordinates when there is a host.
    const QPoint client = wnd->State().host ? wnd->State().host->mapFromGlobal(lastCursor) : lastCursor;
    wnd->PostMessage(WM_MOUSEHOVER, KeyFlags() | buttonsDown, PackPoint(client));
}

WindowRouter::Caret& WindowRouter::TheCaret()
{
    // One caret shared by all windows, made on first use; a null owner means nobody has it.
    static Caret caret;
    return caret;
}

void WindowRouter::CaretChanged()
{
    if (CWnd* owner = TheCaret().owner; owner && owner->State().host) {
        owner->State().host->update();
    }
}

// Sends no focus or capture messages, unlike ChangeFocus and ChangeCapture, since the window is
// going away. It leaves the registry alone; Unregister handles that.
void WindowRouter::Forget(CWnd* wnd)
{
    if (TheCaret().owner == wnd) {
        TheCaret() = Caret();
    }
    if (focusWnd == wnd) {
        focusWnd = nullptr;
    }
    if (captureWnd == wnd) {
        captureWnd = nullptr;
    }
    if (mouseWnd == wnd) {
        mouseWnd = nullptr;
    }
}

void WindowRouter::SetCursorShape(int cursorId)
{
    // The capturing window decides the cursor, wherever the pointer is.
    CWnd* wnd = captureWnd ? captureWnd : mouseWnd;
    if (wnd && wnd->State().host) {
        wnd->State().host->setCursor(ShapeFor(cursorId));
    }
}

QPoint WindowRouter::LastCursor()
{
    return lastCursor;
}

void WindowRouter::EnsureBacking(CWnd* wnd)
{
    auto& state = wnd->State();
    if (!state.host) {
        return;
    }
    // A host with zero width or height would give a null image that nothing can paint on, hence at
    // least one pixel each way.
    const QSize size = state.host->size().expandedTo(QSize(1, 1));
    // An image of the right size is kept with its contents unless the pixels beneath must be
    // fetched again. A rebuild does not carry the old drawing over.
    if (state.backing.size() == size && !state.backingNeedsBeneath) {
        return;
    }
    const QRect screenRect(state.host->mapToGlobal(QPoint(0, 0)), size);
    QImage fresh = Beneath(wnd, screenRect);
    ImagePool::Give(state.backing);
    state.backing = std::move(fresh);
    state.backingNeedsBeneath = false;
}

QImage WindowRouter::Beneath(CWnd* wnd, QRect screenRect)
{
    QImage image = ImagePool::Take(screenRect.size(), QImage::Format_ARGB32_Premultiplied);
    CWnd* parent = wnd->State().parent;
    if (parent && parent->State().host) {
        // A child starts from its parent's pixels: what "transparent" controls draw over.
        const QImage& below = parent->State().backing;
        const QPoint origin =
            below.isNull() ? QPoint() : parent->State().host->mapFromGlobal(screenRect.topLeft());
        if (below.isNull() || !CopyWhole(image, below, QRect(origin, screenRect.size()))) {
            image.fill(QColor(255, 255, 255));
            if (!below.isNull()) {
                QPainter painter(&image);
                // Source mode replaces pixels instead of blending them with the white. Where the
                // child reaches past its parent's image, the white stays.
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(QPoint(0, 0), below, QRect(origin, screenRect.size()));
            }
        }
        return image;
    }
    // Leaves out wnd itself, so its own old picture does not become its background.
    QImage screen = ScreenImage(wnd);
    // The screen is composed over opaque black, so where it covers the window its pixels replace
    // the white outright.
    if (!CopyWhole(image, screen, screenRect)) {
        image.fill(QColor(255, 255, 255));
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), screen, screenRect);
    }
    ImagePool::Give(screen);
    return image;
}

QImage WindowRouter::ScreenImage(const CWnd* exclude)
{
    QRect area(0, 0, 1920, 1080);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->geometry();
    }
    {
        // Windows may lie beyond a small virtual screen (tests pretend a larger one).
        std::lock_guard lock(registryMutex);
        for (auto& [hwnd, wnd] : registry) {
            // Includes the excluded window: this pass only sizes the image, which must also cover
            // the area that Beneath will cut out for it.
            if (IsTopLevel(wnd) && wnd->State().host && wnd->State().host->isVisible()) {
                area = area.united(
                    QRect(wnd->State().host->mapToGlobal(QPoint(0, 0)), wnd->State().host->size()));
            }
        }
    }
    // The image is in screen coordinates: it starts at the origin.
    area.setTopLeft(QPoint(0, 0));
    QImage image = ImagePool::Take(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 0, 0));
    // Grabbing a window can make Qt deliver pending resizes, which may ask for this again.
    static bool composing = false;
    // A nested request gets a plain black image instead of recursing without end.
    if (composing) {
        return image;
    }
    composing = true;
    QPainter painter(&image);
    // Pointers are collected under the lock and drawn after it is released, because grab can run
    // window code that calls Lookup and would block on the same mutex.
    std::vector<CWnd*> windows;
    {
        std::lock_guard lock(registryMutex);
        for (auto& [hwnd, wnd] : registry) {
            if (wnd != exclude && IsTopLevel(wnd) && wnd->State().host && wnd->State().host->isVisible()) {
                windows.push_back(wnd);
            }
        }
    }
    // Creation order stands in for z-order: owners were made before what they own.
    std::sort(windows.begin(), windows.end(), [](CWnd* a, CWnd* b) { return a->m_hWnd < b->m_hWnd; });
    // Later windows draw over earlier ones.
    for (CWnd* wnd : windows) {
        QtWindowHost* host = wnd->State().host;
        painter.drawPixmap(host->mapToGlobal(QPoint(0, 0)) - area.topLeft(), host->grab());
    }
    composing = false;
    return image;
}

void WindowRouter::PaintWindow(CWnd* wnd)
{
    auto& state = wnd->State();
    if (!state.host || !state.dirty || !wnd->IsWindowVisible()) {
        return;
    }
    // Before WM_PAINT, so the handler has an image of the current size to draw on.
    EnsureBacking(wnd);
    state.paintBegun = false;
    // Saved and restored because one window's paint can trigger another's; afterwards
    // PaintingTopLevel names the outer one again.
    CWnd* const outerPainting = paintingTopLevel;
    paintingTopLevel = wnd->GetTopLevelParent();
    wnd->SendMessage(WM_PAINT);
    paintingTopLevel = outerPainting;
    if (Lookup(wnd->m_hWnd) != wnd) {
        return;
    }
    // A handler that never began painting still validates, as the default processing would.
    if (!state.paintBegun) {
        state.dirty = false;
        state.erase = false;
    }
    BackingChanged(wnd);
}

CWnd* WindowRouter::PaintingTopLevel()
{
    return paintingTopLevel;
}

void WindowRouter::BackingChanged(CWnd* wnd)
{
    if (wnd->State().host) {
        wnd->State().host->update();
    }
}

bool WindowRouter::IsKeyDown(UINT virtualKey)
{
    // Mouse buttons are kept as bits in buttonsDown and never enter keysDown through mouse
    // routing, so their codes need their own tests.
    if (virtualKey == VK_LBUTTON) {
        return (buttonsDown & MK_LBUTTON) != 0;
    }
    if (virtualKey == VK_RBUTTON) {
        return (buttonsDown & MK_RBUTTON) != 0;
    }
    return keysDown.count(virtualKey) != 0;
}

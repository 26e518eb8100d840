#include "platform/QtWindowHost.h"

#include "platform/CWnd.h"
#include "platform/QtKeyMap.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

UINT ButtonMessage(Qt::MouseButton button, UINT left, UINT right)
{
    if (button == Qt::LeftButton) {
        return left;
    }
    if (button == Qt::RightButton) {
        return right;
    }
    return 0;
}

} // namespace

QtWindowHost::QtWindowHost(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_wnd(wnd)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Text from an input method (Chinese, for one) arrives as committed strings, not keys.
    setAttribute(Qt::WA_InputMethodEnabled);
}

void QtWindowHost::paintEvent(QPaintEvent*)
{
    if (!m_wnd) {
        return;
    }
    QPainter painter(this);
    const QImage& image = m_wnd->State().backing;
    if (!image.isNull()) {
        painter.drawImage(0, 0, image);
    }
    // The caret inverts what lies under it and is not part of the window's image.
    const auto& caret = WindowRouter::TheCaret();
    if (caret.owner == m_wnd && caret.hideCount <= 0) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caret.rect, Qt::white);
    }
}

void QtWindowHost::mousePressEvent(QMouseEvent* event)
{
    WindowRouter::SyncModifiers(event->modifiers());
    if (UINT message = ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN); m_wnd && message) {
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), message, WindowRouter::KeyFlags(),
                                 0);
    }
}

void QtWindowHost::mouseReleaseEvent(QMouseEvent* event)
{
    WindowRouter::SyncModifiers(event->modifiers());
    if (UINT message = ButtonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP); m_wnd && message) {
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), message, WindowRouter::KeyFlags(),
                                 0);
    }
}

void QtWindowHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    WindowRouter::SyncModifiers(event->modifiers());
    if (UINT message = ButtonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK); m_wnd && message) {
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), message, WindowRouter::KeyFlags(),
                                 0);
    }
}

void QtWindowHost::mouseMoveEvent(QMouseEvent* event)
{
    WindowRouter::SyncModifiers(event->modifiers());
    if (m_wnd) {
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), WM_MOUSEMOVE,
                                 WindowRouter::KeyFlags(), 0);
    }
}

void QtWindowHost::wheelEvent(QWheelEvent* event)
{
    WindowRouter::SyncModifiers(event->modifiers());
    const int delta = event->angleDelta().y();
    if (m_wnd && delta != 0) {
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), WM_MOUSEWHEEL,
                                 WindowRouter::KeyFlags(), static_cast<short>(delta));
    }
}

void QtWindowHost::keyPressEvent(QKeyEvent* event)
{
    if (!m_wnd) {
        return;
    }
    WindowRouter::SyncModifiers(event->modifiers());
    const UINT virtualKey = VirtualKeyFor(event->key());
    // Delete produces no character on the desktop the program was written for (the toolkit
    // gives it 127, which an edit would insert).
    const std::u16string text = virtualKey == VK_DELETE ? std::u16string() : event->text().toStdU16String();
    WindowRouter::RouteKey(m_wnd, WM_KEYDOWN, virtualKey, text, event->isAutoRepeat());
}

void QtWindowHost::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_wnd) {
        return;
    }
    WindowRouter::SyncModifiers(event->modifiers());
    // A held key repeats its key-down only; the one key-up comes when it is let go.
    if (event->isAutoRepeat()) {
        return;
    }
    WindowRouter::RouteKey(m_wnd, WM_KEYUP, VirtualKeyFor(event->key()), {}, false);
}

void QtWindowHost::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text counts; the input method shows its own composition.
    if (m_wnd && !event->commitString().isEmpty()) {
        WindowRouter::RouteCharacters(m_wnd, event->commitString().toStdU16String());
    }
    event->accept();
}

QVariant QtWindowHost::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The candidate list opens at the caret.
    if (query == Qt::ImCursorRectangle) {
        const auto& caret = WindowRouter::TheCaret();
        if (m_wnd && caret.owner == m_wnd) {
            return caret.rect;
        }
        return QRect(0, 0, 1, height());
    }
    if (query == Qt::ImEnabled) {
        return true;
    }
    return QWidget::inputMethodQuery(query);
}

bool QtWindowHost::event(QEvent* event)
{
    const bool activation =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    // The headless platform activates every window it shows, with no window manager or user
    // behind it; only the test kit's activation changes count there.
    const bool meaningful = !event->spontaneous() || QGuiApplication::platformName() != u"offscreen"_qs;
    if (m_wnd && activation && isWindow() && meaningful) {
        WindowRouter::ActivationChanged(m_wnd, event->type() == QEvent::WindowActivate);
    }
    return QWidget::event(event);
}

void QtWindowHost::leaveEvent(QEvent*)
{
    if (m_wnd) {
        WindowRouter::RouteMouse(nullptr, QPoint(-100000, -100000), WM_MOUSEMOVE, 0, 0);
    }
}

void QtWindowHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only sizes the user makes on a framed top-level reach here unasked; ours are already known.
    auto* wnd = m_wnd;
    if (wnd && isWindow() && !wnd->State().backing.isNull() && wnd->State().backing.size() != size()) {
        wnd->State().backingNeedsBeneath = true;
        wnd->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(width(), height()));
        wnd->Invalidate();
    }
}

void QtWindowHost::closeEvent(QCloseEvent* event)
{
    // The window decides: a dialog cancels, a plain window destroys itself.
    event->ignore();
    if (m_wnd) {
        m_wnd->PostMessage(WM_CLOSE);
    }
}

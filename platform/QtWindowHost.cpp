#include "platform/QtWindowHost.h"

#include "platform/CWnd.h"
#include "platform/WindowRouter.h"
#include "platform/WindowState.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

UINT ButtonMessage(Qt::MouseButton button, UINT left, UINT right)
{
    if (button == Qt::LeftButton)
        return left;
    if (button == Qt::RightButton)
        return right;
    return 0;
}

UINT VirtualKeyFor(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

} // namespace

QtWindowHost::QtWindowHost(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_wnd(wnd)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void QtWindowHost::paintEvent(QPaintEvent*)
{
    if (!m_wnd)
        return;
    QPainter painter(this);
    const QImage& image = m_wnd->State().backing;
    if (!image.isNull())
        painter.drawImage(0, 0, image);
    // The caret inverts what lies under it and is not part of the window's image.
    const auto& caret = WindowRouter::TheCaret();
    if (caret.owner == m_wnd && caret.hideCount <= 0) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caret.rect, Qt::white);
    }
}

void QtWindowHost::mousePressEvent(QMouseEvent* event)
{
    if (UINT message = ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN); m_wnd && message)
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), message, WindowRouter::KeyFlags(),
                                 0);
}

void QtWindowHost::mouseReleaseEvent(QMouseEvent* event)
{
    if (UINT message = ButtonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP); m_wnd && message)
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), message, WindowRouter::KeyFlags(),
                                 0);
}

void QtWindowHost::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (UINT message = ButtonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK); m_wnd && message)
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), message, WindowRouter::KeyFlags(),
                                 0);
}

void QtWindowHost::mouseMoveEvent(QMouseEvent* event)
{
    if (m_wnd)
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), WM_MOUSEMOVE,
                                 WindowRouter::KeyFlags(), 0);
}

void QtWindowHost::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (m_wnd && delta != 0)
        WindowRouter::RouteMouse(m_wnd, event->globalPosition().toPoint(), WM_MOUSEWHEEL,
                                 WindowRouter::KeyFlags(), static_cast<short>(delta));
}

void QtWindowHost::keyPressEvent(QKeyEvent* event)
{
    if (m_wnd)
        WindowRouter::RouteKey(m_wnd, WM_KEYDOWN, VirtualKeyFor(event->key()),
                               event->text().toStdU16String());
}

void QtWindowHost::keyReleaseEvent(QKeyEvent* event)
{
    if (m_wnd)
        WindowRouter::RouteKey(m_wnd, WM_KEYUP, VirtualKeyFor(event->key()), {});
}

void QtWindowHost::leaveEvent(QEvent*)
{
    if (m_wnd)
        WindowRouter::RouteMouse(nullptr, QPoint(-100000, -100000), WM_MOUSEMOVE, 0, 0);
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
    if (m_wnd)
        m_wnd->PostMessage(WM_CLOSE);
}

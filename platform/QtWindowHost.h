#pragma once

// Private to platform/: the Qt widget behind one CWnd. It shows the window's last painted image
// and turns Qt input into window messages.

#include <QWidget>

class CWnd;

class QtWindowHost : public QWidget
{
    Q_OBJECT
public:
    QtWindowHost(CWnd* wnd, QWidget* parent, Qt::WindowFlags flags);
    CWnd* Window() const { return m_wnd; }
    void Detach() { m_wnd = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CWnd* m_wnd;
};

/*
 * Shows a date as text and lets the user change it in a popup calendar that is created when
 * needed. m_time and m_hasDate hold the value: SetTime() changes it silently, while a pick or a
 * click that switches the date on or off also sends DTN_DATETIMECHANGE. A pick goes from the Qt
 * signal through PickDate(), which closes the calendar, stores the date and notifies last. The
 * signal handlers hold a pointer to the control, so the calendar is closed when the window or the
 * control is destroyed.
 */
#include "platform/CDateTimeCtrl.h"

#include "platform/CPaintDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/QtBridge.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLocale>
#include <QTextCharFormat>

#include <algorithm>

// The widget has no Qt parent, so CloseCalendar() must dispose of it. The look is stored apart
// from it and is applied at the next opening.
struct CDateTimeCtrl::Calendar
{
    QCalendarWidget* widget = nullptr;
    CalendarLook look;
};

namespace {

// Tested against the real calendar, so 30 February fails just as month 13 does.
bool IsPossibleDate(const SYSTEMTIME& date)
{
    return QDate(date.wYear, date.wMonth, date.wDay).isValid();
}

SYSTEMTIME DateOnly(const QDate& date)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date.year());
    time.wMonth = static_cast<WORD>(date.month());
    time.wDay = static_cast<WORD>(date.day());
    // Qt counts Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6: 7 % 7 gives 0 and the
    // other days keep their number.
    time.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
    return time;
}

QString StyleSheetOf(const CDateTimeCtrl::CalendarLook& look)
{
    const QString accent = ToQColor(look.accent).name();
    const QString text = ToQColor(look.text).name();
    return QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: %1; }"
                          "QCalendarWidget QToolButton { color: white; background: transparent;"
                          " border: none; padding: 2px 6px; }"
                          "QCalendarWidget QToolButton:hover { background-color: rgba(255,255,255,48); }"
                          "QCalendarWidget QToolButton::menu-indicator { image: none; }"
                          "QCalendarWidget QAbstractItemView { color: %2; background-color: white;"
                          " selection-background-color: %1; selection-color: white; outline: 0; }"
                          "QCalendarWidget QAbstractItemView:disabled { color: #B4B4B4; }"
                          "QCalendarWidget QSpinBox { color: %2; background: white; }"
                          "QCalendarWidget { border: 1px solid %1; }")
        .arg(accent, text);
}

void ApplyLook(QCalendarWidget& widget, const CDateTimeCtrl::CalendarLook& look)
{
    widget.setLocale(look.chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                  : QLocale(QLocale::English, QLocale::UnitedKingdom));
    widget.setFirstDayOfWeek(look.chinese ? Qt::Monday : Qt::Sunday);
    widget.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    widget.setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    if (look.hasFont) {
        widget.setFont(ToQFont(look.font));
    }
    widget.setStyleSheet(StyleSheetOf(look));
    // Weekends in the accent colour rather than the stock red; the day-name row plain.
    QTextCharFormat weekend;
    weekend.setForeground(ToQColor(look.accent));
    widget.setWeekdayTextFormat(Qt::Saturday, weekend);
    widget.setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat header;
    header.setForeground(ToQColor(look.text));
    header.setBackground(QColor(0xF2, 0xF2, 0xF2));
    widget.setHeaderTextFormat(header);
}

// Below the anchor when it fits, else above it; never past the screen's edges.
QPoint PlaceOnScreen(const QRect& anchor, const QSize& size, const QRect& screen)
{
    int x = anchor.left();
    int y = anchor.bottom() + 1;
    // QRect's bottom() is the last row inside, hence the ones added. With screen rows 0 to 1079,
    // an anchor on rows 980 to 999 and a height of 200, y = 1000 would end at 1200, beyond 1080,
    // so the calendar goes to 980 - 200 = 780.
    if (y + size.height() > screen.bottom() + 1 && anchor.top() - size.height() >= screen.top()) {
        y = anchor.top() - size.height();
    }
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A calendar larger than the screen therefore starts at its left or top edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

} // namespace

CDateTimeCtrl::CDateTimeCtrl() : m_calendar(std::make_unique<Calendar>())
{
    // A new picker shows today, as the desktop's does.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    m_time = DateOnly(QDate(now.wYear, now.wMonth, now.wDay));
}

CDateTimeCtrl::~CDateTimeCtrl()
{
    CloseCalendar();
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTime) const
{
    if (!pTime) {
        return GDT_ERROR;
    }
    // Without a date *pTime is left untouched.
    if (!m_hasDate) {
        return GDT_NONE;
    }
    *pTime = m_time;
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTime)
{
    if (!pTime) {
        if (!(GetStyle() & DTS_SHOWNONE)) {
            return FALSE;
        }
        // m_time keeps the last date, so switching the date on again brings it back.
        m_hasDate = false;
    } else {
        if (!IsPossibleDate(*pTime)) {
            return FALSE;
        }
        m_time = DateOnly(QDate(pTime->wYear, pTime->wMonth, pTime->wDay));
        m_hasDate = true;
    }
    // The date may be set before the window is created.
    if (m_hWnd) {
        Invalidate();
    }
    return TRUE;
}

void CDateTimeCtrl::PickDate(const SYSTEMTIME& date)
{
    CloseCalendar();
    if (!IsPossibleDate(date)) {
        return;
    }
    m_time = DateOnly(QDate(date.wYear, date.wMonth, date.wDay));
    m_hasDate = true;
    Invalidate();
    // Comes last, so that a handler calling GetTime() gets the new date.
    NotifyChange();
}

BOOL CDateTimeCtrl::IsCalendarOpen() const
{
    // A popup hides itself on a click outside without passing through CloseCalendar(), so an
    // existing widget may not be showing.
    return m_calendar->widget && m_calendar->widget->isVisible();
}

void CDateTimeCtrl::SetCalendarLook(const CalendarLook& look)
{
    m_calendar->look = look;
}

CRect CDateTimeCtrl::GetCalendarRect() const
{
    if (!IsCalendarOpen()) {
        return CRect(0, 0, 0, 0);
    }
    return FromQRect(m_calendar->widget->frameGeometry());
}

void CDateTimeCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, 0xFFFFFF);
    if (!m_hasDate) {
        return;
    }
    CString text;
    text.Format(u"%04d/%02d/%02d", m_time.wYear, m_time.wMonth, m_time.wDay);
    dc.SetBkMode(TRANSPARENT);
    if (CFont* font = GetFont()) {
        dc.SelectObject(font);
    }
    dc.DrawText(text, &client, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CDateTimeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // With DTS_SHOWNONE a square at the left, as wide as the control is high, switches the date on
    // and off: at a height of 24 that is x below 24.
    if ((GetStyle() & DTS_SHOWNONE) && point.x < client.Height()) {
        m_hasDate = !m_hasDate;
        Invalidate();
        NotifyChange();
        return;
    }
    if (IsCalendarOpen()) {
        CloseCalendar();
    } else {
        OpenCalendar();
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CDateTimeCtrl::OnDestroy()
{
    CloseCalendar();
    CWnd::OnDestroy();
}

void CDateTimeCtrl::OpenCalendar()
{
    if (!m_calendar->widget) {
        auto* widget = new QCalendarWidget(nullptr);
        widget->setWindowFlags(Qt::Popup);
        // CloseCalendar() deletes the widget; if Qt did so on closing, the stored pointer would
        // dangle.
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(widget, &QCalendarWidget::clicked, widget,
                         [this](QDate date) { PickDate(DateOnly(date)); });
        // Enter on the chosen day.
        QObject::connect(widget, &QCalendarWidget::activated, widget,
                         [this](QDate date) { PickDate(DateOnly(date)); });
        m_calendar->widget = widget;
    }
    QCalendarWidget* widget = m_calendar->widget;
    ApplyLook(*widget, m_calendar->look);
    widget->setSelectedDate(QDate(m_time.wYear, m_time.wMonth, m_time.wDay));
    // Applies the style sheet now, so that adjustSize() computes with its fonts and padding.
    widget->ensurePolished();
    widget->adjustSize();
    CRect rect;
    GetClientRect(&rect);
    ClientToScreen(&rect);
    const QRect anchor = ToQRect(rect);
    RECT workArea{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    widget->move(PlaceOnScreen(anchor, widget->size(), ToQRect(workArea)));
    widget->show();
    // Shown, the calendar has its final size (its frame included): place it again by that.
    widget->move(PlaceOnScreen(anchor, widget->frameGeometry().size(), ToQRect(workArea)));
    // The keys go to the calendar while it is open.
    widget->activateWindow();
    widget->setFocus(Qt::PopupFocusReason);
}

void CDateTimeCtrl::CloseCalendar()
{
    // Later: the calendar may be closing from inside its own click.
    if (m_calendar && m_calendar->widget) {
        // Cut off before the delayed deletion, so the widget cannot call into a control that may
        // be gone by then.
        m_calendar->widget->disconnect();
        m_calendar->widget->hide();
        m_calendar->widget->deleteLater();
        m_calendar->widget = nullptr;
    }
}

void CDateTimeCtrl::NotifyChange()
{
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), DTN_DATETIMECHANGE};
    LRESULT result = 0;
    const auto lParam = reinterpret_cast<LPARAM>(&header);
    // The control itself is offered the notification first; the parent gets it only if it was not
    // handled. The header lives on the stack, so receivers must not keep its address.
    if (OnChildNotify(WM_NOTIFY, header.idFrom, lParam, &result)) {
        return;
    }
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_NOTIFY, header.idFrom, lParam);
    }
}

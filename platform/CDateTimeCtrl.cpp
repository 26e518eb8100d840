#include "platform/CDateTimeCtrl.h"

#include "platform/CPaintDC.h"

#include <QCalendarWidget>
#include <QDate>

struct CDateTimeCtrl::Calendar
{
    QCalendarWidget* widget = nullptr;
};

namespace {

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
    time.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
    return time;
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
        m_hasDate = false;
    } else {
        if (!IsPossibleDate(*pTime)) {
            return FALSE;
        }
        m_time = DateOnly(QDate(pTime->wYear, pTime->wMonth, pTime->wDay));
        m_hasDate = true;
    }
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
    NotifyChange();
}

BOOL CDateTimeCtrl::IsCalendarOpen() const
{
    return m_calendar->widget && m_calendar->widget->isVisible();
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
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(widget, &QCalendarWidget::clicked, widget,
                         [this](QDate date) { PickDate(DateOnly(date)); });
        m_calendar->widget = widget;
    }
    CRect rect;
    GetClientRect(&rect);
    ClientToScreen(&rect);
    m_calendar->widget->setSelectedDate(QDate(m_time.wYear, m_time.wMonth, m_time.wDay));
    m_calendar->widget->move(rect.left, rect.bottom);
    m_calendar->widget->show();
}

void CDateTimeCtrl::CloseCalendar()
{
    // Later: the calendar may be closing from inside its own click.
    if (m_calendar && m_calendar->widget) {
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
    if (OnChildNotify(WM_NOTIFY, header.idFrom, lParam, &result)) {
        return;
    }
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_NOTIFY, header.idFrom, lParam);
    }
}

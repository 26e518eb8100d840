#pragma once

// The date picker: holds one date (or, with DTS_SHOWNONE, possibly none), shows it as text and
// drops a calendar below itself on a click. A change made by the user is announced with
// WM_NOTIFY / DTN_DATETIMECHANGE: first to the control itself (OnChildNotify, the reflected
// form), then, unless the control handled it there, to its parent.
// With DTS_SHOWNONE the left square of the control (as wide as the control is high) is the
// check box that switches between a date and no date.

#include "platform/CWnd.h"
#include "platform/TimeFunctions.h"

#include <memory>

struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

constexpr UINT DTN_DATETIMECHANGE = 0U - 759U;
constexpr DWORD DTS_SHOWNONE = 0x0002;
constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;

class CDateTimeCtrl : public CWnd
{
public:
    CDateTimeCtrl();
    ~CDateTimeCtrl() override;

    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // GDT_VALID with the date (time of day 0), or GDT_NONE when the control holds no date.
    DWORD GetTime(LPSYSTEMTIME pTime) const;
    // A null pointer clears the date (only with DTS_SHOWNONE). FALSE for an impossible date.
    BOOL SetTime(const SYSTEMTIME* pTime);

    // What the drop-down calendar does when the user clicks a day: the control takes the date,
    // the calendar closes and the change is announced.
    void PickDate(const SYSTEMTIME& date);
    BOOL IsCalendarOpen() const;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnDestroy() override;

private:
    void OpenCalendar();
    void CloseCalendar();
    void NotifyChange();

    SYSTEMTIME m_time{};
    bool m_hasDate = true;
    struct Calendar;
    std::unique_ptr<Calendar> m_calendar;
};

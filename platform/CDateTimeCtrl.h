#pragma once

// The date picker: holds one date (or, with DTS_SHOWNONE, possibly none), shows it as text and
// drops a calendar below itself on a click. A change made by the user is announced with
// WM_NOTIFY / DTN_DATETIMECHANGE: first to the control itself (OnChildNotify, the reflected
// form), then, unless the control handled it there, to its parent.
// With DTS_SHOWNONE the left square of the control (as wide as the control is high) is the
// check box that switches between a date and no date.

#include "platform/CWnd.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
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

    // How the drop-down calendar looks: the owner's font and accent colour (title bar and the
    // chosen day), and month and day names in Chinese or English. Applies from the next opening.
    struct CalendarLook
    {
        LOGFONTW font{};
        bool hasFont = false;
        COLORREF accent = RGB(0x06, 0x91, 0x9D);
        COLORREF text = RGB(0x56, 0x56, 0x56);
        bool chinese = false;
    };
    void SetCalendarLook(const CalendarLook& look);

    // What the drop-down calendar does when the user clicks a day (or presses Enter on one): the
    // control takes the date, the calendar closes and the change is announced. Esc closes the
    // calendar without a change; the arrows move the day and Page Up/Down the month.
    void PickDate(const SYSTEMTIME& date);
    BOOL IsCalendarOpen() const;
    // Where the open calendar stands on the screen; empty when it is closed. It opens below the
    // control, or above it when there is no room below, and is shifted left to stay on the screen.
    CRect GetCalendarRect() const;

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

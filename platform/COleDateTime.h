#pragma once

// A date and time of day with a status, as the date picker's data exchange holds it. A null
// value (no date) keeps the date and time it had, so a picker switched back on shows them again.

#include "platform/CString.h"
#include "platform/TimeFunctions.h"
#include "platform/WinTypes.h"

class COleDateTime
{
public:
    enum DateTimeStatus
    {
        valid = 0,
        invalid = 1, // text that was no date, or an impossible date
        null = 2,    // no date
    };

    COleDateTime() = default;
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit COleDateTime(const SYSTEMTIME& time);

    // The local time now (the process clock).
    static COleDateTime GetCurrentTime();

    // Reads text written in the user's locale (its short and long date-and-time forms, then its
    // date forms). FALSE, with the status invalid, when none of them reads it.
    BOOL ParseDateTime(const CString& text);
    // strftime-style fields (%Y %m %d %H %M %S %%); empty unless valid.
    CString Format(const char16_t* format) const;
    // The user's locale's short date-and-time form; empty unless valid.
    CString Format() const;

    // FALSE unless valid.
    BOOL GetAsSystemTime(SYSTEMTIME& time) const;
    // 0 taken; 1 impossible date (the status becomes invalid).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    int GetYear() const { return m_year; }
    int GetMonth() const { return m_month; }
    int GetDay() const { return m_day; }
    int GetHour() const { return m_hour; }
    int GetMinute() const { return m_minute; }
    int GetSecond() const { return m_second; }

    bool operator==(const COleDateTime& other) const = default;

private:
    int m_year = 1899;
    int m_month = 12;
    int m_day = 30;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    DateTimeStatus m_status = valid;
};

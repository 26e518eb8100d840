/*
 * Keeps a calendar date and time as six plain fields plus a status, and leans on Qt for
 * validation, locale parsing and locale output. SetDateTime is where new values are checked and
 * stored; the constructors and ParseDateTime go through it. The formatting and export methods look
 * at the status first and give nothing unless it is valid, because the fields can still hold an
 * older date.
 */
#include "platform/COleDateTime.h"

#include "platform/QtBridge.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

bool IsPossible(int year, int month, int day, int hour, int minute, int second)
{
    return QDate(year, month, day).isValid() && QTime(hour, minute, second).isValid();
}

// A two-digit year reads into 1930 to 2029, as the desktop's own date parsing does.
int CenturyOf(int year, const QString& form)
{
    // Only a form with a short year qualifies: "dd.MM.yy" does, while "dd.MM.yyyy" also contains
    // "yy" and has to be ruled out. Qt reads a two-digit year into the 1900s, so "29" arrives as
    // 1929 and becomes 2029, while "30" stays 1930.
    const bool twoDigits = form.contains(QStringLiteral("yy")) && !form.contains(QStringLiteral("yyyy"));
    return twoDigits && year < 1930 ? year + 100 : year;
}

} // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // The result is dropped, so a caller learns of an impossible date from GetStatus; the fields
    // then keep their defaults.
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const SYSTEMTIME& time)
{
    SetDateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return COleDateTime(now);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Checked before any field is written: 30 February changes the status alone and leaves the
    // previous date in place.
    if (!IsPossible(year, month, day, hour, minute, second)) {
        m_status = invalid;
        return 1;
    }
    m_year = year;
    m_month = month;
    m_day = day;
    m_hour = hour;
    m_minute = minute;
    m_second = second;
    m_status = valid;
    return 0;
}

BOOL COleDateTime::ParseDateTime(const CString& text)
{
    const QString trimmed = ToQString(text).trimmed();
    const QLocale locale = QLocale::system();
    const QString dateTimeForms[] = {locale.dateTimeFormat(QLocale::ShortFormat),
                                     locale.dateTimeFormat(QLocale::LongFormat)};
    const QString dateForms[] = {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)};
    // Date-and-time forms go first, and the first form that reads the whole text wins.
    for (const QString& form : dateTimeForms) {
        const QDateTime read = locale.toDateTime(trimmed, form);
        if (read.isValid()) {
            SetDateTime(CenturyOf(read.date().year(), form), read.date().month(), read.date().day(),
                        read.time().hour(), read.time().minute(), read.time().second());
            return TRUE;
        }
    }
    for (const QString& form : dateForms) {
        const QDate read = locale.toDate(trimmed, form);
        if (read.isValid()) {
            // A date without a time is stored as midnight.
            SetDateTime(CenturyOf(read.year(), form), read.month(), read.day(), 0, 0, 0);
            return TRUE;
        }
    }
    m_status = invalid;
    return FALSE;
}

CString COleDateTime::Format(const char16_t* format) const
{
    CString out;
    if (m_status != valid || format == nullptr) {
        return out;
    }
    for (const char16_t* p = format; *p != u'\0'; ++p) {
        // A lone % at the end has no field letter after it and is copied as it stands.
        if (*p != u'%' || p[1] == u'\0') {
            out += *p;
            continue;
        }
        ++p;
        CString field;
        switch (*p) {
        case u'Y':
            field.Format(u"%04d", m_year);
            break;
        case u'm':
            field.Format(u"%02d", m_month);
            break;
        case u'd':
            field.Format(u"%02d", m_day);
            break;
        case u'H':
            field.Format(u"%02d", m_hour);
            break;
        case u'M':
            field.Format(u"%02d", m_minute);
            break;
        case u'S':
            field.Format(u"%02d", m_second);
            break;
        default:
            // An unknown letter stands for itself without its %, which is also how %% yields a
            // single %.
            field = CString(*p);
            break;
        }
        out += field;
    }
    return out;
}

CString COleDateTime::Format() const
{
    if (m_status != valid) {
        return CString();
    }
    const QDateTime value(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute, m_second));
    return FromQString(QLocale::system().toString(value, QLocale::ShortFormat));
}

BOOL COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    if (m_status != valid) {
        return FALSE;
    }
    time = SYSTEMTIME{};
    time.wYear = static_cast<WORD>(m_year);
    time.wMonth = static_cast<WORD>(m_month);
    time.wDay = static_cast<WORD>(m_day);
    // Qt numbers Monday 1 to Sunday 7, whereas SYSTEMTIME wants Sunday as 0; the remainder turns 7
    // into 0 and leaves the others.
    time.wDayOfWeek = static_cast<WORD>(QDate(m_year, m_month, m_day).dayOfWeek() % 7);
    time.wHour = static_cast<WORD>(m_hour);
    time.wMinute = static_cast<WORD>(m_minute);
    time.wSecond = static_cast<WORD>(m_second);
    return TRUE;
}

/*
 * Answers sleep, tick and date calls from CClock::Current(), so changing the current clock changes
 * them together. Tick calls read NowMs(), date calls read WallMs(), and _localtime64_s converts a
 * stamp handed in by its caller.
 */
#include "platform/TimeFunctions.h"

#include "platform/CClock.h"

namespace {

void fillSystemTime(LPSYSTEMTIME result, LONGLONG wallMs, bool local)
{
    if (!result) {
        return;
    }
    const time_t seconds = static_cast<time_t>(wallMs / 1000);
    struct tm parts
    {
    };
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    result->wYear = static_cast<WORD>(parts.tm_year + 1900);
    result->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    result->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    result->wDay = static_cast<WORD>(parts.tm_mday);
    result->wHour = static_cast<WORD>(parts.tm_hour);
    result->wMinute = static_cast<WORD>(parts.tm_min);
    result->wSecond = static_cast<WORD>(parts.tm_sec);
    // The part the division above dropped: 1234567 ms gives 1234 s and 567 here.
    result->wMilliseconds = static_cast<WORD>(wallMs % 1000);
}

} // namespace

void Sleep(DWORD ms)
{
    CClock::Current().SleepMs(ms);
}

ULONGLONG GetTickCount64()
{
    return CClock::Current().NowMs();
}

DWORD GetTickCount()
{
    // Keeps the low 32 bits, so the count restarts at 0 after 4294967296 ms, about 49.7 days.
    return static_cast<DWORD>(CClock::Current().NowMs());
}

LONGLONG GetSteadyClockMs()
{
    return static_cast<LONGLONG>(CClock::Current().NowMs());
}

__time64_t _time64(__time64_t* result)
{
    const __time64_t now = CClock::Current().WallMs() / 1000;
    if (result) {
        *result = now;
    }
    return now;
}

int _localtime64_s(struct tm* result, const __time64_t* time)
{
    // A negative stamp is refused before result is written.
    if (!result || !time || *time < 0) {
        return 22; // EINVAL, as the program's checks expect a nonzero code
    }
    const time_t seconds = static_cast<time_t>(*time);
    return localtime_r(&seconds, result) ? 0 : 22;
}

void GetLocalTime(LPSYSTEMTIME result)
{
    fillSystemTime(result, CClock::Current().WallMs(), true);
}

void GetSystemTime(LPSYSTEMTIME result)
{
    fillSystemTime(result, CClock::Current().WallMs(), false);
}

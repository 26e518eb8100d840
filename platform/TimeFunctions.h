#pragma once

// Time calls in the program's shapes, all answered by the process clock (platform/CClock.h).

#include "platform/WinTypes.h"

#include <ctime>

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

void Sleep(DWORD ms);
ULONGLONG GetTickCount64();
DWORD GetTickCount();
// Steady milliseconds; stands in where the program measures durations with clock(), which on
// Linux counts processor time rather than elapsed time.
LONGLONG GetSteadyClockMs();
__time64_t _time64(__time64_t* result);
// Local time of a time stamp; 0 on success, as the program checks it.
int _localtime64_s(struct tm* result, const __time64_t* time);
void GetLocalTime(LPSYSTEMTIME result);
void GetSystemTime(LPSYSTEMTIME result);

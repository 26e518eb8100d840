/*
 * Gathers stateless helpers for time stamps, number texts, file names, serial ports and line
 * fitting. The time formatters share LocalNow and read the clock once per call, so the fields of
 * one text belong to the same second. The rest work from their arguments, apart from the program
 * folder and port list, which come from the platform layer.
 */
#include "controls/HelperFunctions.h"

#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TimeFunctions.h"

#include <algorithm>
#include <ctime>

namespace {
struct tm LocalNow()
{
    const __time64_t now = _time64(nullptr);
    struct tm local = {};
    _localtime64_s(&local, &now);
    return local;
}
} // namespace

CString GetExeFolder()
{
    return GetProgramFolder();
}

std::u16string FormatTimeStampDashed()
{
    const struct tm t = LocalNow();
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    CString text;
    text.Format(u"%d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
    return text.Str();
}

std::string FormatTimeStampCompact()
{
    const struct tm t = LocalNow();
    CString text;
    text.Format(u"%d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
    return text.ToUtf8();
}

// Built to any length: separators longer than one character are kept whole.
CString FormatDateSep(CString dateSep, CString /*timeSep*/, CString /*between*/)
{
    const struct tm t = LocalNow();
    CString text;
    text.Format(u"%02d%s%02d%s%02d", t.tm_year + 1900, dateSep, t.tm_mon + 1, dateSep, t.tm_mday);
    return text;
}

CString FormatDateTimeSep(CString dateSep, CString timeSep, CString between)
{
    const struct tm t = LocalNow();
    CString text;
    text.Format(u"%d%s%02d%s%02d%s%02d%s%02d%s%02d", t.tm_year + 1900, dateSep, t.tm_mon + 1, dateSep,
                t.tm_mday, between, t.tm_hour, timeSep, t.tm_min, timeSep, t.tm_sec);
    return text;
}

CString FormatHms(int seconds)
{
    if (seconds < 0) {
        seconds = 0;
    }
    CString text;
    // Hours are not wrapped into days: 3725 gives 01:02:05 and 360000 gives 100:00:00.
    text.Format(u"%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

CString IntText(int value)
{
    CString text;
    text.Format(u"%d", value);
    return text;
}

CString TwoDecimals(double value)
{
    CString text;
    text.Format(u"%.2f", value);
    return text;
}

CString GetFileTitleFromPath(CString path)
{
    if (path.IsEmpty()) {
        return CString();
    }
    // A missing separator gives a negative index, so the larger value is the last separator of
    // either kind. For C:\data\run.1.csv the slash is at 7 and the last dot at 13, so five
    // characters from 8 are returned: run.1.
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    const int dot = path.ReverseFind(u'.');
    if (slash < 0 && dot < 0) {
        return path;
    }
    if (dot < 0) {
        return path.Mid(slash + 1);
    }
    if (slash < 0) {
        return path.Left(dot);
    }
    if (dot < slash) {
        return CString();
    }
    return path.Mid(slash + 1, dot - slash - 1);
}

int CountDecimals(CString number)
{
    const int dot = number.Find(u'.');
    // Trailing zeros count as well: 3.140 has length 5 and its dot at 1, giving 3.
    return dot < 0 ? 0 : number.GetLength() - dot - 1;
}

int EnumSerialPorts(std::vector<CString>& ports)
{
    // The result stays 1 even when no port is found, so callers must look at the vector's size.
    ports = GetSerialPortNames();
    return 1;
}

int FitLine(const double* x, const double* y, int n, double& slope, double& intercept)
{
    if (x == nullptr) {
        return -1;
    }
    if (y == nullptr) {
        return -2;
    }
    if (n < 2) {
        return -3;
    }
    // Sums for the normal equations, kept in long double because the denominator subtracts two
    // large, close values. Points (0,1), (1,3), (2,5) give sums 3, 9, 5 and 13, a denominator of
    // 6, slope 2 and intercept 1.
    long double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
    for (int i = 0; i < n; ++i) {
        sumX += x[i];
        sumY += y[i];
        sumXX += static_cast<long double>(x[i]) * x[i];
        sumXY += static_cast<long double>(x[i]) * y[i];
    }
    const long double denominator = n * sumXX - sumX * sumX;
    // Zero when all x are equal, a vertical line. The comparison is exact, so x values that barely
    // differ still go through to the division.
    if (denominator == 0) {
        return -4;
    }
    slope = static_cast<double>((n * sumXY - sumY * sumX) / denominator);
    intercept = static_cast<double>((sumY * sumXX - sumXY * sumX) / denominator);
    return 0;
}

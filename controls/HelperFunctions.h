#pragma once

// Free helpers that windows of every subsystem call. The file-existence test is the
// platform's FileExists (platform/FileSystem.h), which also matches folders and wildcards.

#include "platform/CString.h"

#include <string>
#include <vector>

// The program's folder with a trailing separator.
CString GetExeFolder();

// Local time now: "2024-03-07-09-05-01" and "20240307090501".
std::u16string FormatTimeStampDashed();
std::string FormatTimeStampCompact();
// Today as year, month and day joined by dateSep; the other two separators are not used.
CString FormatDateSep(CString dateSep, CString timeSep, CString between);
// Now as year dateSep month dateSep day between hour timeSep minute timeSep second.
CString FormatDateTimeSep(CString dateSep, CString timeSep, CString between);
// "hh:mm:ss"; a negative count is 0, hours above 99 take more digits.
CString FormatHms(int seconds);
// The texts of grid cells and fields: a whole number, and a value at two decimals.
CString IntText(int value);
CString TwoDecimals(double value);

// The file name without folder and extension; '\' and '/' both separate folders.
CString GetFileTitleFromPath(CString path);
// Characters after the first '.', 0 without one.
int CountDecimals(CString number);

// 1 with the machine's serial devices in order (the vector is emptied first).
int EnumSerialPorts(std::vector<CString>& ports);

// Least-squares line y = slope * x + intercept. -1 no x, -2 no y, -3 n < 2, -4 the x values do
// not spread (outputs unchanged), 0.
int FitLine(const double* x, const double* y, int n, double& slope, double& intercept);

#pragma once

#include "platform/CString.h"

#include <cstdint>

// Small text helpers of the document library.

// Fixed point with at most `digits` decimals; trailing zeros and a bare point are dropped.
CString FormatTrimmedNumber(double value, int digits);
// "%Y-%m-%d %H:%M:%S" in local time; empty for 0.
CString FormatLocalDateTime(std::int64_t secondsSince1970);
// "%Y-%m-%d" in local time; empty for 0.
CString FormatLocalDate(std::int64_t secondsSince1970);
// "h:mm:ss" of a duration; negative counts as 0.
CString FormatDuration(std::int64_t seconds);
// Well label "A1".."H12" of a 0-based index on a plate with `columns` columns.
CString FormatWellLabel(int index, int columns);

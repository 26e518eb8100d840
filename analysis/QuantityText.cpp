#include "analysis/QuantityText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Fixed point serves between these powers of ten; beyond them the zeros would outnumber the
// digits that carry meaning.
constexpr int kSmallestFixedPower = -3;
constexpr int kLargestFixedPower = 3;

} // namespace

CString FormatSignificant(double value, int digits)
{
    if (!std::isfinite(value)) {
        return CString();
    }
    digits = std::max(1, digits);
    if (value == 0.0) {
        return CString(u"0");
    }
    // The decimal exponent after rounding: 99.96 at three digits is 100.
    char scientific[64] = {};
    std::snprintf(scientific, sizeof(scientific), "%.*E", digits - 1, value);
    const char* mark = std::strchr(scientific, 'E');
    const int power = mark != nullptr ? std::atoi(mark + 1) : 0;
    if (power < kSmallestFixedPower || power > kLargestFixedPower) {
        return CString::FromUtf8(scientific);
    }
    char fixed[64] = {};
    std::snprintf(fixed, sizeof(fixed), "%.*f", std::max(0, digits - 1 - power), value);
    return CString::FromUtf8(fixed);
}

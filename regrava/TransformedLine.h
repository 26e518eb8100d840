#pragma once

#include "regrava/CFitting.h"
#include "regrava/WorkArrays.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The shared road of the exponential, logarithmic and power fits: copy the points,
// transform them, fit a straight line, map its intercept and slope back.
namespace regrava {

// The transformed arrays live only for one call; they are null between calls.
inline void FreeTransformedArrays(double*& tx, double*& ty, double*& pair)
{
    FreeArray(tx);
    FreeArray(ty);
    FreeArray(pair);
}

// Returns the line fit's coefficient of determination, 0 when an array cannot be
// allocated. coef is written only when the line fit produced finite coefficients.
template <typename Transform>
double FitTransformedLine(CFitting& line, double*& tx, double*& ty, double*& pair, const double* x,
                          const double* y, double* coef, int n, bool exponentiateIntercept,
                          Transform transform)
{
    if (!ReplaceArray(tx, n) || !ReplaceArray(ty, n) || !ReplaceArray(pair, 2)) {
        FreeTransformedArrays(tx, ty, pair);
        return 0.0;
    }
    std::copy(x, x + n, tx);
    std::copy(y, y + n, ty);
    transform();
    // A line fit that fails leaves these untouched.
    pair[0] = pair[1] = std::numeric_limits<double>::quiet_NaN();
    const double result = line.SolutionCLEG(tx, ty, pair, n, 2);
    if (std::isfinite(pair[0]) && std::isfinite(pair[1])) {
        coef[0] = exponentiateIntercept ? std::exp(pair[0]) : pair[0];
        coef[1] = pair[1];
    }
    FreeTransformedArrays(tx, ty, pair);
    return result;
}

// Natural logarithm of every value in place.
inline void TakeLogs(double* values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = std::log(values[i]);
    }
}

} // namespace regrava

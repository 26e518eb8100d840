#pragma once

// Shared by the two logistic fits: where each parameter sits in the parameter array, and
// how far the start line's asymptotes lie outside the data so every point has a finite
// logit.
namespace regrava {

constexpr int kParamCount = 4;
constexpr int kYmin = 0;
constexpr int kYmax = 1;
constexpr int kXo = 2;
constexpr int kP = 3;

constexpr double kStartBelowYmin = 0.1;
constexpr double kStartAboveYmax = 1.0;

// b / (1 + b)^2, the factor both logistic derivatives by Xo and P carry. Evaluated so that
// a b that overflowed (a point at x = 0 on a rising curve) gives its limit 0, not NaN.
inline double SlopeFactor(double b)
{
    if (b > 1.0) {
        const double inverse = 1.0 / b;
        return inverse / ((1.0 + inverse) * (1.0 + inverse));
    }
    return b / ((1.0 + b) * (1.0 + b));
}

} // namespace regrava

#pragma once

// e^t of count values, four at a time, each to the last bit what std::exp gives for it, so
// that the logistic fits' sums of squares (twenty trial parameter sets a pass, an exponential
// per point) come out as they would point by point.
namespace regrava {

void ExpLanes(const double* t, double* result, int count);

} // namespace regrava

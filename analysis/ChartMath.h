#pragma once

// The numeric rules of the curve chart that do not need a window: pixel conversion, axis
// spacing and the rounding of fitted ranges.

#include "platform/CString.h"

// A time axis value (milliseconds) as "h:mm:ss".
CString FormatMillisecondsAsClock(double milliseconds);

// A coordinate as a pixel: truncated toward zero, clamped to +-1e6, 0 when not a number, so
// that a wild value never reaches an int conversion.
int ToPixel(double value);

// The label and grid spacing of a cycle axis with `divisions` divisions.
struct tagCycleSpacing
{
    int labelEvery = 1;
    int gridEvery = 1;
};
tagCycleSpacing CycleAxisSpacing(int divisions);

bool IsWholeNumber(double value);

// A step that can be divided by: the step itself, or 1 when it is 0 or not finite.
double UsableStep(double step);

// The ends of a standard-curve axis: a maximum rounded up to a whole or half number, a
// minimum rounded down the same way.
double RoundFitMaximum(double max);
double RoundFitMinimum(double min);

#pragma once

// The ranges of the analysis parameters wherever a user types them: the system defaults, the
// parameter dialogs of the analysis page, the project editor and the cut-off editor all refuse
// the same values.

#include "controls/NumberEntry.h"

// Baseline start and end, in cycles.
inline tagNumberRange BaselineCycleRange()
{
    return IntegerRange(1, 100);
}

// A manual threshold as the analysis holds it: on the linear scale above zero (a threshold of 0
// crosses every curve at its first cycle), or its logarithm while the curves are logarithmic.
inline tagNumberRange ThresholdRange(bool logUnits)
{
    return logUnits ? RealRange(-2.0, 6.0) : RealRange(0.01, 1000000.0);
}

// Melt-peak search temperatures and the peak-height threshold.
inline tagNumberRange MeltTemperatureRange()
{
    return RealRange(4.0, 100.0);
}
inline tagNumberRange PeakThresholdRange()
{
    return RealRange(0.0, 100.0);
}

// One crosstalk coefficient, shown with three decimals.
inline tagNumberRange CrosstalkRange()
{
    return RealRange(0.0, 1.0, 3);
}

// Curve filters: passes, the median window and the smoothing points on either side.
inline tagNumberRange FilterTimesRange()
{
    return IntegerRange(0, 100);
}
inline tagNumberRange FilterWindowRange()
{
    return IntegerRange(1, 99);
}
inline tagNumberRange FilterPointsRange()
{
    return IntegerRange(0, 99);
}

// The Ct cut-off of a target and the row's limit value: cycles, at most the longest protocol.
inline tagNumberRange CutOffRange()
{
    return RealRange(0.0, 999.0);
}

#pragma once

#include <vector>

// A least-squares line over n points: the points themselves and the fitted values.
struct tagStdCurveLine
{
    std::vector<double> x;
    std::vector<double> y;
    double dSlope = 0.0;
    double dIntercept = 0.0;
    double dR = 0.0;

    int Count() const { return static_cast<int>(x.size()); }
};

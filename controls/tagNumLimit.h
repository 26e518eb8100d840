#pragma once

// The number rule of grid columns and cells; only the grid applies it, and only its minimum.
struct tagNumLimit
{
    int bIntegerOnly = 0;
    int bReal = 0;
    int bCheckMax = 0;
    double dMax = 0.0;
    int nReserved1 = 0;
    int bCheckMin = 0;
    double dMin = 0.0;
    int nReserved2 = 0;
    int nReserved3 = 0;
    int nReserved4 = 0;
    int nReserved5 = 0;
};

// The rule grid columns and cells start with: neither minimum nor maximum checked, the values the
// edit carries without reading them set as the grid has always set them.
inline tagNumLimit GridNumLimit()
{
    tagNumLimit rule;
    rule.dMax = 1.0;
    rule.nReserved1 = 1;
    rule.nReserved2 = 1;
    rule.nReserved3 = 1;
    rule.nReserved5 = 1;
    return rule;
}

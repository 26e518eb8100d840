#pragma once

// A least-squares line y = slope * x + intercept over n points. Empty: no arrays, count 0,
// slope, intercept and R 0. Copies are deep.
struct tagStdCurveLine
{
    double* pX = nullptr;
    double* pY = nullptr;
    double dSlope = 0.0;
    double dIntercept = 0.0;
    double dR = 0.0; // Pearson correlation of the points
    int nCount = 0;

    tagStdCurveLine() = default;
    tagStdCurveLine(const tagStdCurveLine& other);
    tagStdCurveLine& operator=(const tagStdCurveLine& other);
    ~tagStdCurveLine();
};

// Results of AllocStdCurveLine.
enum eAllocLineResult
{
    ALLOC_LINE_OK = 0,
    ALLOC_LINE_BAD_COUNT = -1,
    ALLOC_LINE_NO_X = -2, // the line is left empty
    ALLOC_LINE_NO_Y = -3, // the line is left empty
};

// Results of CalcStdCurveLine.
enum eCalcLineResult
{
    CALC_LINE_OK = 0,
    CALC_LINE_NO_X = -1,
    CALC_LINE_NO_Y = -2,
    CALC_LINE_TOO_FEW = -3,
    CALC_LINE_SAME_X = -4, // every x equal: no slope
};

// Two arrays of `count` doubles; a line that already holds arrays of that count keeps them.
int AllocStdCurveLine(int count, tagStdCurveLine& line);
void ClearStdCurveLine(tagStdCurveLine& line);
// An empty source empties the destination; a destination that cannot be given arrays stays empty.
void CopyStdCurveLine(const tagStdCurveLine& from, tagStdCurveLine& to);
// Ordinary least squares of y on x over the line's points; sets slope, intercept and R.
int CalcStdCurveLine(tagStdCurveLine& line);

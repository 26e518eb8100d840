/*
 * Manages the two heap arrays of a line's points and fits a straight line through them. A caller
 * sizes the arrays, fills pX and pY, then runs the fit, which reads nCount points. Copying,
 * assignment and destruction go through the same allocate and clear functions, so both arrays are
 * replaced or freed together.
 */
#include "analysis/tagStdCurveLine.h"

#include <algorithm>
#include <cmath>
#include <new>

tagStdCurveLine::tagStdCurveLine(const tagStdCurveLine& other)
{
    // Needs the members' null defaults, because the copy may delete the destination's old arrays.
    CopyStdCurveLine(other, *this);
}

tagStdCurveLine& tagStdCurveLine::operator=(const tagStdCurveLine& other)
{
    CopyStdCurveLine(other, *this);
    return *this;
}

tagStdCurveLine::~tagStdCurveLine()
{
    ClearStdCurveLine(*this);
}

int AllocStdCurveLine(int count, tagStdCurveLine& line)
{
    if (count <= 0) {
        return ALLOC_LINE_BAD_COUNT;
    }
    // Reused arrays keep their old points, slope, intercept and R until the caller overwrites
    // them.
    if (line.pX != nullptr && line.pY != nullptr && line.nCount == count) {
        return ALLOC_LINE_OK;
    }
    ClearStdCurveLine(line);
    line.pX = new (std::nothrow) double[static_cast<size_t>(count)];
    if (line.pX == nullptr) {
        return ALLOC_LINE_NO_X;
    }
    line.pY = new (std::nothrow) double[static_cast<size_t>(count)];
    if (line.pY == nullptr) {
        // Frees pX again, so that a line never keeps one array without the other.
        ClearStdCurveLine(line);
        return ALLOC_LINE_NO_Y;
    }
    line.nCount = count;
    return ALLOC_LINE_OK;
}

void ClearStdCurveLine(tagStdCurveLine& line)
{
    delete[] line.pX;
    delete[] line.pY;
    line.pX = nullptr;
    line.pY = nullptr;
    line.nCount = 0;
    line.dSlope = 0.0;
    line.dIntercept = 0.0;
    line.dR = 0.0;
}

void CopyStdCurveLine(const tagStdCurveLine& from, tagStdCurveLine& to)
{
    if (&from == &to) {
        return;
    }
    if (from.nCount <= 0 || from.pX == nullptr || from.pY == nullptr) {
        ClearStdCurveLine(to);
        return;
    }
    // On failure the destination has already been cleared, so returning leaves it empty.
    if (AllocStdCurveLine(from.nCount, to) != ALLOC_LINE_OK) {
        return;
    }
    std::copy(from.pX, from.pX + from.nCount, to.pX);
    std::copy(from.pY, from.pY + from.nCount, to.pY);
    to.dSlope = from.dSlope;
    to.dIntercept = from.dIntercept;
    to.dR = from.dR;
}

namespace {

struct Sums
{
    double x = 0.0;
    double y = 0.0;
    double xx = 0.0;
    double yy = 0.0;
    double xy = 0.0;
};

Sums SumPoints(const tagStdCurveLine& line)
{
    Sums s;
    for (int i = 0; i < line.nCount; ++i) {
        s.x += line.pX[i];
        s.y += line.pY[i];
        s.xx += line.pX[i] * line.pX[i];
        s.yy += line.pY[i] * line.pY[i];
        s.xy += line.pX[i] * line.pY[i];
    }
    return s;
}

// Rounding can leave a spread that is zero in exact arithmetic slightly negative.
double SpreadRoot(double spread)
{
    return std::sqrt(std::max(0.0, spread));
}

} // namespace

int CalcStdCurveLine(tagStdCurveLine& line)
{
    // Each early return leaves slope, intercept and R as they were, so check the result before
    // using them.
    if (line.pX == nullptr) {
        return CALC_LINE_NO_X;
    }
    if (line.pY == nullptr) {
        return CALC_LINE_NO_Y;
    }
    if (line.nCount < 2) {
        return CALC_LINE_TOO_FEW;
    }
    const double n = line.nCount;
    const Sums s = SumPoints(line);
    // Points (0,1), (1,3), (2,5) give sums x 3, y 9, xx 5, yy 35, xy 13: denominator 6, covariance
    // 12, slope 2, intercept (45 - 39) / 6 = 1, R 12 / sqrt(6 * 24) = 1.
    const double denominator = n * s.xx - s.x * s.x;
    // Equal x values can leave a rounding residue instead of an exact zero.
    const bool sameX = std::all_of(line.pX, line.pX + line.nCount, [&](double x) { return x == line.pX[0]; });
    if (denominator == 0.0 || sameX) {
        return CALC_LINE_SAME_X;
    }
    const double covariance = n * s.xy - s.x * s.y;
    line.dSlope = covariance / denominator;
    line.dIntercept = (s.y * s.xx - s.xy * s.x) / denominator;
    // Equal y values have no spread, though the sums may leave a residue to divide by.
    const bool sameY = std::all_of(line.pY, line.pY + line.nCount, [&](double y) { return y == line.pY[0]; });
    const double spreads = SpreadRoot(denominator) * SpreadRoot(n * s.yy - s.y * s.y);
    line.dR = spreads == 0.0 || sameY ? 0.0 : covariance / spreads;
    return CALC_LINE_OK;
}

/*
 * Checks the functions that put a standard curve fit into a series, word its equation and pick its
 * colour, and checks that a series copies deeply. Line builds the fit input; SetSeriesFit either
 * takes it over or returns a code for the reason it refused. The fit test reuses one series
 * throughout, so its steps depend on their order.
 */
#include "analysis/CurveSeriesFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Both arrays are allocated to the length of x, so y must not be longer.
tagStdCurveLine Line(std::vector<double> x, std::vector<double> y, double slope, double intercept, double r)
{
    tagStdCurveLine line;
    AllocStdCurveLine(static_cast<int>(x.size()), line);
    std::copy(x.begin(), x.end(), line.pX);
    std::copy(y.begin(), y.end(), line.pY);
    line.dSlope = slope;
    line.dIntercept = intercept;
    line.dR = r;
    return line;
}

} // namespace

TEST(CurveSeriesFunctionsTest, AFitCarriesItsPointsEfficiencyAndLineEnds)
{
    tagCurveSeries series;
    series.strName = u"FAM";
    // The points are out of order on purpose: the line must run from the smallest x to the
    // largest. Here that is -3.3 * 1 + 33.3 = 30 and -3.3 * 5 + 33.3 = 16.8.
    const tagStdCurveLine line = Line({3, 1, 5, 2, 4}, {23.4, 30, 16.8, 26.7, 20.1}, -3.3, 33.3, -1.0);
    ASSERT_EQ(SetSeriesFit(&line, series), kFitSet);
    EXPECT_EQ(series.FitCount(), 5);
    EXPECT_DOUBLE_EQ(series.dLineStartX, 1.0);
    EXPECT_DOUBLE_EQ(series.dLineStartY, 30.0);
    EXPECT_DOUBLE_EQ(series.dLineEndX, 5.0);
    EXPECT_DOUBLE_EQ(series.dLineEndY, 16.8);
    // The integer coordinate is cut off, not rounded: 16.8 becomes 16.
    EXPECT_EQ(series.nLineEndY, 16);
    // Efficiency is 10^(-1 / slope) - 1: for -3.3 that is 10^0.30303 - 1 = 1.0092, or 100.92%.
    EXPECT_EQ(GetEquationText(series), CString(u"FAM: y = -3.30 * x + 33.30 R = -1.00000  eff = 100.92%"));

    series.strName = u"";
    // A zero intercept drops its term, and a negative one below turns the plus into a minus.
    series.dIntercept = 0.0;
    EXPECT_EQ(GetEquationText(series), CString(u"y = -3.30 * x R = -1.00000  eff = 100.92%"));
    series.dIntercept = -2.5;
    EXPECT_EQ(GetEquationText(series), CString(u"y = -3.30 * x - 2.50 R = -1.00000  eff = 100.92%"));

    // A zero slope keeps the efficiency it had; a refused line changes nothing.
    const tagStdCurveLine flat = Line({1, 2}, {5, 5}, 0.0, 5.0, 0.0);
    ASSERT_EQ(SetSeriesFit(&flat, series), kFitSet);
    EXPECT_EQ(GetEfficiencyText(series), CString(u"100.92%"));
    const tagStdCurveLine single = Line({1}, {5}, -3.0, 5.0, 0.0);
    EXPECT_EQ(SetSeriesFit(&single, series), kFitTooFewPoints);
    EXPECT_EQ(SetSeriesFit(nullptr, series), kFitNoLine);
    tagStdCurveLine noY;
    AllocStdCurveLine(2, noY);
    // Frees and clears only pY, so the missing Y array is the sole reason for refusal.
    delete[] noY.pY;
    noY.pY = nullptr;
    EXPECT_EQ(SetSeriesFit(&noY, series), kFitNoY);
    // Still the two points of the flat line: had the single point been accepted, this would be 1.
    EXPECT_EQ(series.FitCount(), 2);
    series.ClearData();
    EXPECT_EQ(GetEquationText(series), CString());
}

TEST(CurveSeriesFunctionsTest, CopiesAreDeepAndSelfAssignmentKeepsTheSeries)
{
    tagCurveSeries series;
    series.points.AddTail(tagCurvePoint{1.0, 2.0, 1, 2});
    series.points.AddTail(tagCurvePoint{2.0, 4.0, 2, 4});
    series.fitX = {1.0, 2.0};
    series.fitY = {3.0, 4.0};
    series.strText3 = u"A1";
    tagCurveSeries copy = series;
    // Empties the source after copying; storage shared with the copy would lose its points too.
    series.points.RemoveAll();
    series.fitX.clear();
    EXPECT_EQ(copy.points.GetCount(), 2);
    EXPECT_EQ(copy.FitCount(), 2);
    EXPECT_EQ(copy.strText3, CString(u"A1"));
    tagCurveSeries& alias = copy;
    // Assigning through a reference to itself must not clear the points before they are read.
    copy = alias;
    EXPECT_EQ(copy.points.GetCount(), 2);
    EXPECT_EQ(copy.points.GetAt(1)->dY, 4.0);
}

TEST(CurveSeriesFunctionsTest, ColoursComeFromTheModesTable)
{
    tagCurveSeries series;
    series.colour = 0x010203;
    struct Case
    {
        int mode;
        int channel;
        int row;
        int column;
        COLORREF expected;
    };
    // Row 7 still has a colour while row 8 gives black, as do channel 6 and soft channel 4. Mode 5
    // falls back to the series' own colour. Values are COLORREF, with blue in the high byte:
    // 0x2B8FFF has red 0xFF.
    const Case cases[] = {
        {kColourByChannel, 1, 0, 0, 0x2B8FFF},     {kColourByChannel, 6, 0, 0, 0x000000},
        {kColourByRow, 0, 7, 0, 0x8D8C8C},         {kColourByRow, 0, 8, 0, 0x000000},
        {kColourByColumn, 0, 0, 11, 0xB06A4D},     {kColourByChannelSoft, 3, 0, 0, 0x39A7FA},
        {kColourByChannelSoft, 4, 0, 0, 0x000000}, {5, 3, 2, 1, 0x010203},
    };
    for (const Case& c : cases) {
        series.nChannel = c.channel;
        series.nRow = c.row;
        series.nColumn = c.column;
        EXPECT_EQ(GetSeriesColour(series, c.mode), c.expected) << "mode " << c.mode;
    }
}

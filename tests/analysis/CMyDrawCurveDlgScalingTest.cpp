// The chart's axis and scaling rules, on a chart whose window was never created.
#include "analysis/CMyDrawCurveDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Makes the series visible and then appends its points in order. A failed ASSERT leaves this
// helper only, and the calling test goes on.
void AddCurve(CMyDrawCurveDlg& chart, int index, std::initializer_list<std::pair<double, double>> points)
{
    chart.SetSeries(index, 0, 0, TRUE);
    for (const auto& p : points) {
        const double xy[2] = {p.first, p.second};
        ASSERT_EQ(chart.AddPoint(index, xy), CMyDrawCurveDlg::kDone);
    }
}

void AddFit(CMyDrawCurveDlg& chart, int index, std::vector<double> x, std::vector<double> y)
{
    tagStdCurveLine line;
    // The arrays are sized from x alone, so y must have the same number of values.
    AllocStdCurveLine(static_cast<int>(x.size()), line);
    std::copy(x.begin(), x.end(), line.pX);
    std::copy(y.begin(), y.end(), line.pY);
    // The slope is a fixed number, not one worked out from the points; the tests using this helper
    // look only at the axis ranges.
    line.dSlope = 1.0;
    ASSERT_EQ(chart.SetSeriesFitLine(index, &line), CMyDrawCurveDlg::kDone);
}

} // namespace

TEST(CMyDrawCurveDlgScalingTest, CycleAxisSpacingFollowsTheDivisionCount)
{
    struct Case
    {
        int cycles;
        int labelEvery;
        int gridEvery;
    };
    // The pairs straddle the limits, counted in divisions (cycles - 1): 10 label every cycle and
    // 11 every second, 30 every second and 31 every third, 60 every third and 61 every sixth.
    // Above 60 the expected label spacing is a tenth of the divisions, cut to a whole number: 99
    // gives 9 and 120 gives 12. The grid there uses half of an even spacing (6 gives 3, 12 gives
    // 6) and the whole of an odd one (9).
    const Case cases[] = {{2, 1, 1},  {11, 1, 1}, {12, 2, 1}, {31, 2, 1},  {32, 3, 1},
                          {40, 3, 1}, {61, 3, 1}, {62, 6, 3}, {100, 9, 9}, {121, 12, 6}};
    for (const Case& c : cases) {
        CMyDrawCurveDlg chart;
        ASSERT_EQ(chart.SetXCycles(c.cycles, FALSE), CMyDrawCurveDlg::kDone);
        EXPECT_EQ(chart.xMin, 1.0);
        EXPECT_EQ(chart.xMax, c.cycles);
        EXPECT_EQ(chart.xDivisions, c.cycles - 1);
        EXPECT_EQ(chart.xStep, 1.0);
        EXPECT_EQ(chart.xLabelEvery, c.labelEvery) << c.cycles << " cycles";
        EXPECT_EQ(chart.verticalGridEvery, c.gridEvery) << c.cycles << " cycles";
    }
}

TEST(CMyDrawCurveDlgScalingTest, OneCycleIsRefusedAndChangesNothing)
{
    CMyDrawCurveDlg chart;
    chart.SetXCycles(40, FALSE);
    // One cycle would mean zero divisions. The call is refused before it touches the axis, so the
    // limits, the 39 divisions and the label spacing of the 40-cycle axis remain.
    EXPECT_EQ(chart.SetXCycles(1, FALSE), CMyDrawCurveDlg::kTooFewCycles);
    EXPECT_EQ(chart.xMax, 40.0);
    EXPECT_EQ(chart.xDivisions, 39);
    EXPECT_EQ(chart.xLabelEvery, 3);
}

TEST(CMyDrawCurveDlgScalingTest, LabelDecimalsAreUsedOnlyForFractionalSteps)
{
    struct Case
    {
        double max;
        double divisions;
        int expected;
    };
    // y 0 .. max with the configured 2 decimals.
    const Case cases[] = {{5.0, 10, 2}, {10.0, 10, 0}, {2000.0, 10, 0}, {1.0, 10, 2}};
    for (const Case& c : cases) {
        CMyDrawCurveDlg chart;
        chart.yDecimals = 2;
        chart.xDecimals = 2;
        chart.SetYMax(c.max, FALSE, FALSE);
        chart.SetYDivisions(c.divisions);
        // The limit is assigned directly, so the SetXDivisions call after it is what works out the
        // step and the decimals in use.
        chart.xMax = c.max;
        chart.SetXDivisions(c.divisions);
        EXPECT_EQ(chart.yDecimalsInUse, c.expected) << c.max << " / " << c.divisions;
        EXPECT_EQ(chart.xDecimalsInUse, c.expected) << c.max << " / " << c.divisions;
    }
    CMyDrawCurveDlg chart;
    chart.SetXDivisions(-3);
    chart.SetXDivisions(0.5);
    EXPECT_EQ(chart.xDivisions, 10); // refused: a division count below 1 cannot be divided by
}

TEST(CMyDrawCurveDlgScalingTest, YMaxFloorAppliesOnlyWhenAskedAndEnabled)
{
    struct Case
    {
        BOOL applyFloor;
        BOOL floorDisabled;
        double expected;
    };
    // The floor is 1060: a maximum of 500 is raised to it only if the caller asks and the chart
    // has not disabled it. The step always follows the resulting maximum, 106 or 50 with ten
    // divisions.
    const Case cases[] = {{TRUE, FALSE, 1060.0}, {FALSE, FALSE, 500.0}, {TRUE, TRUE, 500.0}};
    for (const Case& c : cases) {
        CMyDrawCurveDlg chart;
        chart.floorDisabled = c.floorDisabled;
        chart.SetYMax(500.0, FALSE, c.applyFloor);
        EXPECT_EQ(chart.yMax, c.expected);
        EXPECT_DOUBLE_EQ(chart.yStep, c.expected / 10.0);
    }
}

TEST(CMyDrawCurveDlgScalingTest, AutoScaleWidensTheVisibleDataByTheFactor)
{
    struct Case
    {
        const char* name;
        BOOL lowRule;
        double lowLimit;
        double lowOffset;
        BOOL floorDisabled;
        double yLow;
        double yHigh;
        double expectedMin;
        double expectedMax;
    };
    // With factor 1.1 a limit moves away from the data: a negative minimum is multiplied (-5 to
    // -5.5) and a positive one divided (11 to 10); a positive maximum is multiplied (200 to 220)
    // and a negative one divided (-10 to about -9.09). The low rule subtracts its offset from a
    // minimum under its limit instead, so 0.05 - 0.02 = 0.03, while 0.2 is above the limit and is
    // divided. The floor lifts 220 to 1060 and leaves the minimum alone.
    const Case cases[] = {
        {"negative minimum", FALSE, 0, 0, TRUE, -5.0, 200.0, -5.5, 220.0},
        {"positive minimum", FALSE, 0, 0, TRUE, 11.0, 200.0, 10.0, 220.0},
        {"low rule", TRUE, 0.1, 0.02, TRUE, 0.05, 0.5, 0.03, 0.55},
        {"low rule above its limit", TRUE, 0.1, 0.02, TRUE, 0.2, 0.5, 0.2 / 1.1, 0.55},
        {"floor", FALSE, 0, 0, FALSE, 1.0, 200.0, 1.0 / 1.1, 1060.0},
        {"negative maximum", FALSE, 0, 0, TRUE, -50.0, -10.0, -55.0, -10.0 / 1.1},
    };
    for (const Case& c : cases) {
        CMyDrawCurveDlg chart;
        chart.AllocSeries(3);
        chart.lowRuleOn = c.lowRule;
        chart.lowRuleLimit = c.lowLimit;
        chart.lowRuleOffset = c.lowOffset;
        chart.floorDisabled = c.floorDisabled;
        AddCurve(chart, 0, {{1, c.yLow}, {2, c.yHigh}, {40, c.yLow}});
        AddCurve(chart, 1, {{3, c.yLow}});
        chart.SetSeries(2, 0, 0, FALSE); // hidden data does not count
        const double hidden[2] = {60.0, 1e9};
        // If this point counted, x would reach 60 and y 1.1e9, far from any expected value.
        chart.AddPoint(2, hidden);
        chart.AutoScale(1.1);
        EXPECT_NEAR(chart.yMin, c.expectedMin, 1e-9) << c.name;
        EXPECT_NEAR(chart.yMax, c.expectedMax, 1e-9) << c.name;
        EXPECT_EQ(chart.xMin, 1.0) << c.name;
        EXPECT_EQ(chart.xMax, 40.0) << c.name;
    }
}

TEST(CMyDrawCurveDlgScalingTest, AutoScaleNeverLeavesAnEmptyRange)
{
    // A flat curve with the floor disabled, and a single cycle: the y range is opened by 1 and
    // the x axis stays as it was instead of collapsing to one value.
    CMyDrawCurveDlg chart;
    chart.floorDisabled = TRUE;
    chart.SetXCycles(40, FALSE);
    // A single point at y 0: multiplying or dividing by the factor leaves both limits at 0, so
    // only the extra 1 opens the range.
    AddCurve(chart, 0, {{1, 0.0}});
    chart.xMin = 1.0;
    chart.xMax = 40.0;
    chart.AutoScale(1.1);
    EXPECT_EQ(chart.yMin, 0.0);
    EXPECT_EQ(chart.yMax, 1.0);
    EXPECT_EQ(chart.xMin, 1.0);
    EXPECT_EQ(chart.xMax, 40.0);
    EXPECT_GT(chart.yStep, 0.0);

    // Points that are not numbers are left out of the range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double wild[2] = {nan, nan};
    // Had this NaN point been taken into the range, the limits checked below could not be the
    // finite 110 and 2.
    chart.AddPoint(0, wild);
    const double high[2] = {2.0, 100.0};
    chart.AddPoint(0, high);
    chart.AutoScale(1.1);
    EXPECT_NEAR(chart.yMax, 110.0, 1e-9);
    // With two different x values the axis does shrink to the data, from 40 to 2.
    EXPECT_EQ(chart.xMax, 2.0);
}

TEST(CMyDrawCurveDlgScalingTest, AutoScaleYNeedsAVisibleSeriesBesideTheFirst)
{
    CMyDrawCurveDlg chart;
    chart.floorDisabled = TRUE;
    chart.AllocSeries(2);
    AddCurve(chart, 0, {{1, 10.0}, {2, 100.0}});
    // This changes the visibility and keeps the points, as the maximum of 110 further down shows.
    chart.SetSeries(0, 0, 0, FALSE);
    chart.AutoScaleY(FALSE, 1.1);
    EXPECT_EQ(chart.yMax, 10.0); // only the first series: unchanged
    AddCurve(chart, 1, {{1, 20.0}, {2, 50.0}});
    chart.AutoScaleY(FALSE, 1.1);
    // 110 is 100 * 1.1 from the first series; the second alone would give 55. The minimum likewise
    // comes from the first series' 10, not from the second's 20.
    EXPECT_NEAR(chart.yMax, 110.0, 1e-9); // the hidden first series still counts
    EXPECT_NEAR(chart.yMin, 10.0 / 1.1, 1e-9);
}

TEST(CMyDrawCurveDlgScalingTest, AutoScaleFitRoundsToWholeAndHalfNumbers)
{
    struct Case
    {
        double xHigh;
        double expectedXMax;
    };
    // The upper limit gains room beyond the last point: 4.3 gets a plain 0.5, 4.6 goes up to the
    // whole number 5, and 4.9, already close to 5, goes on to 5.5 just as 5.0 does. The lower
    // limit is 0.5 for the point at 1.05 in each case.
    const Case cases[] = {{4.3, 4.8}, {4.9, 5.5}, {4.6, 5.0}, {5.0, 5.5}};
    for (const Case& c : cases) {
        CMyDrawCurveDlg chart;
        chart.drawMode = CMyDrawCurveDlg::kFitMode;
        chart.floorDisabled = TRUE;
        AddFit(chart, 0, {1.05, c.xHigh}, {30.0, 20.0});
        chart.AutoScaleFit();
        EXPECT_DOUBLE_EQ(chart.xMin, 0.5) << c.xHigh;
        EXPECT_DOUBLE_EQ(chart.xMax, c.expectedXMax) << c.xHigh;
    }
    // Without a fit on the first series the axes start from 0: x 0 .. 1, y 0 .. 0.
    CMyDrawCurveDlg chart;
    chart.drawMode = CMyDrawCurveDlg::kFitMode;
    chart.floorDisabled = TRUE;
    chart.AllocSeries(2);
    // The low limits come from the starting 0, not from 2.3 or 24.0, and 0 - 0.5 = -0.5. The high
    // limits do follow the fit: 2.4 + 0.5 = 2.9 and 25.3 + 0.5 = 25.8.
    AddFit(chart, 1, {2.3, 2.4}, {25.3, 24.0});
    chart.AutoScaleFit();
    EXPECT_DOUBLE_EQ(chart.xMin, -0.5);
    EXPECT_DOUBLE_EQ(chart.xMax, 2.9);
    EXPECT_DOUBLE_EQ(chart.yMin, -0.5);
    EXPECT_DOUBLE_EQ(chart.yMax, 25.8);
}

TEST(CMyDrawCurveDlgScalingTest, PointsWidenTheXAxisExceptInFitModeWithoutExtension)
{
    CMyDrawCurveDlg chart;
    const double beyond[2] = {25.0, 3.0};
    chart.AddPoint(0, beyond);
    // The axis grows exactly to the point, with no factor added, and the step becomes 25 / 10 =
    // 2.5.
    EXPECT_EQ(chart.xMax, 25.0);
    EXPECT_DOUBLE_EQ(chart.xStep, 2.5);
    EXPECT_TRUE(chart.hasData);

    CMyDrawCurveDlg fit;
    fit.drawMode = CMyDrawCurveDlg::kFitMode;
    fit.extendXInFitMode = FALSE;
    fit.AddPoint(0, beyond);
    // 10 is the chart's initial limit, which the point at 25 did not move.
    EXPECT_EQ(fit.xMax, 10.0);
}

TEST(CMyDrawCurveDlgScalingTest, LivePointsWidenYByTheFactor)
{
    CMyDrawCurveDlg chart;
    chart.floorDisabled = TRUE;
    const double high[2] = {1.0, 50.0};
    chart.AddLivePoint(0, high, 1.2, FALSE);
    // 50 lies above the initial maximum of 10, so the limit becomes 50 * 1.2 = 60. The same factor
    // takes -10 to -12 below.
    EXPECT_DOUBLE_EQ(chart.yMax, 60.0);
    const double low[2] = {2.0, -10.0};
    chart.AddLivePoint(0, low, 1.2, FALSE);
    EXPECT_DOUBLE_EQ(chart.yMin, -12.0);
    // The floor is read when a point arrives: 70 * 1.2 = 84 would be the new maximum, but it is
    // raised to 1060.
    chart.floorDisabled = FALSE;
    const double higher[2] = {3.0, 70.0};
    chart.AddLivePoint(0, higher, 1.2, FALSE);
    EXPECT_DOUBLE_EQ(chart.yMax, 1060.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double broken[2] = {4.0, nan};
    // A y value that is not a number must leave both limits as they were.
    chart.AddLivePoint(0, broken, 1.2, FALSE);
    EXPECT_DOUBLE_EQ(chart.yMax, 1060.0);
    EXPECT_DOUBLE_EQ(chart.yMin, -12.0);
}

TEST(CMyDrawCurveDlgScalingTest, LivePointsWidenXAndTheStepFollows)
{
    CMyDrawCurveDlg chart;
    chart.xMin = 0.0;
    chart.xMax = 300000.0;
    // Seven divisions make the steps whole numbers: 420000 / 7 = 60000, and once the minimum is
    // -70000, 490000 / 7 = 70000.
    chart.SetXDivisions(7);
    const double inside[2] = {120000.0, 40.0};
    chart.AddLivePoint(0, inside, 1.2, FALSE);
    EXPECT_EQ(chart.xMax, 300000.0);
    const double later[2] = {420000.0, 60.0};
    chart.AddLivePoint(0, later, 1.2, FALSE);
    // Unlike y, x is widened to the point itself, without the factor.
    EXPECT_EQ(chart.xMax, 420000.0);
    EXPECT_DOUBLE_EQ(chart.xStep, 60000.0);
    const double earlier[2] = {-70000.0, 60.0};
    chart.AddLivePoint(0, earlier, 1.2, FALSE);
    EXPECT_EQ(chart.xMin, -70000.0);
    EXPECT_DOUBLE_EQ(chart.xStep, 70000.0);

    CMyDrawCurveDlg fit;
    fit.drawMode = CMyDrawCurveDlg::kFitMode;
    fit.extendXInFitMode = FALSE;
    fit.AddLivePoint(0, later, 1.2, FALSE);
    EXPECT_EQ(fit.xMax, 10.0) << "a fitted chart keeps its x range";
}

TEST(CMyDrawCurveDlgScalingTest, SeriesOperationsCheckTheirIndex)
{
    CMyDrawCurveDlg chart;
    EXPECT_EQ(chart.GetSeriesCount(), 1);
    ASSERT_EQ(chart.AllocSeries(2 * 96), CMyDrawCurveDlg::kAllocated);
    const double xy[2] = {1.0, 1.0};
    // The well position is taken from the index modulo 96: 123 is well 27 of the second set of 96,
    // and with 12 wells to a row that is row 2, column 3, both counted from 0.
    EXPECT_EQ(chart.SetSeries(96 + 27, 1, 0x123456, TRUE), CMyDrawCurveDlg::kDone);
    EXPECT_EQ(chart.series[123].nRow, 2);
    EXPECT_EQ(chart.series[123].nColumn, 3);
    // 192 series have indices 0 to 191, so 192 is the first one refused.
    EXPECT_EQ(chart.SetSeries(192, 1, 0, TRUE), CMyDrawCurveDlg::kIndexTooLarge);
    EXPECT_EQ(chart.SetSeries(-1, 0, 0, TRUE), CMyDrawCurveDlg::kIndexTooLarge);
    EXPECT_EQ(chart.AddPoint(192, xy), CMyDrawCurveDlg::kIndexTooLarge);
    EXPECT_EQ(chart.SetSeriesInfo(5, 0, u"A6", u"FAM", u"gene"), CMyDrawCurveDlg::kDone);
    EXPECT_EQ(chart.series[5].strText3, CString(u"A6"));
    EXPECT_EQ(chart.series[5].strName, CString(u"FAM"));
    EXPECT_EQ(chart.series[5].strText2, CString(u"gene"));
    // ClearSeries has its own code for a negative index, whereas SetSeries reports -1 as too
    // large.
    EXPECT_EQ(chart.ClearSeries(-1), CMyDrawCurveDlg::kNegativeIndex);
    EXPECT_EQ(chart.ClearSeries(192), CMyDrawCurveDlg::kIndexTooLarge);
    // The index is judged before the line: both calls pass a null line, but only the one with a
    // valid index reports the fit as refused.
    EXPECT_EQ(chart.SetSeriesFitLine(-1, nullptr), CMyDrawCurveDlg::kNoSeries);
    EXPECT_EQ(chart.SetSeriesFitLine(0, nullptr), CMyDrawCurveDlg::kFitRefused);

    // Zero series is a valid request that leaves the chart empty. After it even index 0 is
    // refused, and ClearSeries answers with a different code from the other two calls.
    ASSERT_EQ(chart.AllocSeries(0), CMyDrawCurveDlg::kAllocated);
    EXPECT_EQ(chart.AddPoint(0, xy), CMyDrawCurveDlg::kNoSeries);
    EXPECT_EQ(chart.SetSeries(0, 0, 0, TRUE), CMyDrawCurveDlg::kNoSeries);
    EXPECT_EQ(chart.ClearSeries(0), CMyDrawCurveDlg::kNoSeriesArray);
    EXPECT_EQ(chart.AllocSeries(-1), CMyDrawCurveDlg::kAllocationFailed);
    EXPECT_EQ(chart.GetSeriesCount(), 0);
}

TEST(CMyDrawCurveDlgScalingTest, AxisChangesMoveThresholdLinesOnlyWithTipsOn)
{
    CMyDrawCurveDlg chart;
    chart.thresholdLines.resize(2);
    for (CChanThreInfo& channel : chart.thresholdLines) {
        for (CThreLineInfo& line : channel.m_lines) {
            // Cleared first, so a flag found set later can only come from the axis change.
            line.m_bRecompute = 0;
        }
    }
    chart.thresholdsShown = TRUE;
    // Showing the thresholds is not enough: while the hover tips are off, neither this call nor
    // SetYMin marks a line for recomputing.
    EXPECT_EQ(chart.InvalidateThresholds(), CMyDrawCurveDlg::kThresholdsUntouched);
    chart.SetYMin(-1.0);
    EXPECT_EQ(chart.thresholdLines[1].m_lines[3].m_bRecompute, 0);
    chart.hoverTipsOn = TRUE;
    // With both switches on, one axis change marks every line of every channel.
    chart.SetYMin(-2.0);
    for (const CChanThreInfo& channel : chart.thresholdLines) {
        for (const CThreLineInfo& line : channel.m_lines) {
            EXPECT_EQ(line.m_bRecompute, 1);
        }
    }
}

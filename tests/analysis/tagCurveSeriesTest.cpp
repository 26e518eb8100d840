/*
 * Checks the data behind one plotted curve: its points, its fitted line with efficiency, and the
 * texts and ranges drawn from them. A standard curve line is filled and calculated first, and
 * SetSeriesFit then carries its result into the series, from which the equation text and the axis
 * range are taken. Other tests cover fits that are refused, copying of the arrays and point list a
 * series holds, and the range of loose points.
 */
#include "analysis/tagCurveSeries.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

tagStdCurveLine FittedLine()
{
    tagStdCurveLine line;
    AllocStdCurveLine(5, line);
    const double ct[] = {30, 26.7, 23.4, 20.1, 16.8};
    // x runs 5, 4, 3, 2, 1 while y runs from 16.8 up to 30, so the highest quantity has the lowest
    // Ct. The slope is (16.8 - 30) / 4 = -3.3 and the intercept 33.3.
    for (int i = 0; i < 5; ++i) {
        line.pX[i] = 5 - i; // highest quantity first, as plates are often laid out
        line.pY[i] = ct[4 - i];
    }
    CalcStdCurveLine(line);
    return line;
}

TEST(tagCurveSeriesTest, FitCarriesTheLineAndItsEnds)
{
    const tagStdCurveLine line = FittedLine();
    tagCurveSeries series;
    series.strName = u"FAM";
    ASSERT_EQ(SetSeriesFit(&line, series), SERIES_FIT_OK);
    EXPECT_EQ(series.nFitXCount, 5);
    EXPECT_EQ(series.nFitYCount, 5);
    EXPECT_NEAR(series.dEfficiency, 1.0092330, 1e-7);
    // The start is the end with the smallest x, not the first stored point, which has x = 5.
    EXPECT_DOUBLE_EQ(series.dStartX, 1.0);
    EXPECT_NEAR(series.dStartY, 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(series.dEndX, 5.0);
    EXPECT_NEAR(series.dEndY, 16.8, 1e-9);
    EXPECT_EQ(GetEquationText(series), CString(u"FAM: y = -3.30 * x + 33.30 R = -1.00000  eff = 100.92%"));

    double xMin, xMax, yMin, yMax;
    ASSERT_EQ(GetSeriesFitRange(series, xMin, xMax, yMin, yMax), 1);
    EXPECT_EQ(xMin, 1.0);
    EXPECT_EQ(xMax, 5.0);
    EXPECT_EQ(yMin, 16.8);
    EXPECT_EQ(yMax, 30.0);
}

TEST(tagCurveSeriesTest, EquationAndEfficiencyTexts)
{
    struct Case
    {
        const char16_t* name;
        double dSlope;
        double dIntercept;
        double dR;
        double dEfficiency;
        const char16_t* expected;
    };
    // An intercept of 0 is left out, and a negative one is written with a minus sign instead of "+
    // -1.50". The efficiency is printed as stored and not derived from the slope: 0.5 with a slope
    // of 2.0 gives 50.00%.
    const Case cases[] = {
        {u"", 2.0, 0.0, 1.0, 0.5, u"y = 2.00 * x R = 1.00000  eff = 50.00%"},
        {u"VIC", -3.456, -1.5, -0.99999, 0.9876, u"VIC: y = -3.46 * x - 1.50 R = -0.99999  eff = 98.76%"},
        {u"", -3.3, 33.3, -1.0, 1.0092330, u"y = -3.30 * x + 33.30 R = -1.00000  eff = 100.92%"},
    };
    for (const Case& c : cases) {
        tagCurveSeries series;
        series.strName = c.name;
        // The arrays are handed to the series, and the test does not free them.
        series.pFitX = new double[2]{1.0, 2.0};
        series.pFitY = new double[2]{1.0, 2.0};
        series.nFitXCount = series.nFitYCount = 2;
        series.dSlope = c.dSlope;
        series.dIntercept = c.dIntercept;
        series.dR = c.dR;
        series.dEfficiency = c.dEfficiency;
        EXPECT_EQ(GetEquationText(series), CString(c.expected));
    }
    // Without fitted points there is no equation, but the efficiency text needs only its own
    // field.
    tagCurveSeries unfitted;
    unfitted.dEfficiency = 1.0092330;
    EXPECT_EQ(GetEquationText(unfitted), CString());
    EXPECT_EQ(GetEfficiencyText(unfitted), CString(u"100.92%"));
}

TEST(tagCurveSeriesTest, RefusedFitsLeaveTheSeries)
{
    tagCurveSeries series;
    // A marker value: neither the refused fits nor the flat line may overwrite it.
    series.dEfficiency = 0.7;
    EXPECT_EQ(SetSeriesFit(nullptr, series), SERIES_FIT_NO_LINE);
    tagStdCurveLine empty;
    EXPECT_EQ(SetSeriesFit(&empty, series), SERIES_FIT_NO_X);
    tagStdCurveLine one;
    AllocStdCurveLine(1, one);
    EXPECT_EQ(SetSeriesFit(&one, series), SERIES_FIT_TOO_FEW);
    tagStdCurveLine flat;
    AllocStdCurveLine(2, flat);
    flat.pX[0] = 1.0;
    flat.pX[1] = 2.0;
    flat.pY[0] = flat.pY[1] = 5.0;
    // A horizontal line is a valid fit, but -1/slope cannot be calculated for it.
    ASSERT_EQ(SetSeriesFit(&flat, series), SERIES_FIT_OK);
    EXPECT_EQ(series.dEfficiency, 0.7) << "a slope of 0 has no efficiency";

    double max = 0, min = 0;
    EXPECT_EQ(GetMinMax(max, min, nullptr, 3), MIN_MAX_NO_VALUES);
    const double values[] = {4, 9, -2, 9};
    EXPECT_EQ(GetMinMax(max, min, values, 0), MIN_MAX_BAD_COUNT);
    ASSERT_EQ(GetMinMax(max, min, values, 4), MIN_MAX_OK);
    EXPECT_EQ(max, 9);
    EXPECT_EQ(min, -2);
}

TEST(tagCurveSeriesTest, CopiesAreDeepAndSelfSafe)
{
    const tagStdCurveLine line = FittedLine();
    tagCurveSeries series;
    series.nChannel = 3;
    series.strName = u"ROX";
    // The integer coordinates drop the fraction, so 1.9 becomes 1 and 25.5 becomes 25. Values
    // beyond the int range are held at its limit, as 1e300 shows.
    series.AddPoint(1.9, 25.5);
    series.AddPoint(std::numeric_limits<double>::quiet_NaN(), 1e300);
    ASSERT_EQ(SetSeriesFit(&line, series), SERIES_FIT_OK);

    EXPECT_EQ(series.lnkPoints.head->value.nX, 1);
    EXPECT_EQ(series.lnkPoints.head->value.nY, 25);
    EXPECT_EQ(series.lnkPoints.tail->value.nX, 0) << "NaN has no pixel";
    EXPECT_EQ(series.lnkPoints.tail->value.nY, INT_MAX);

    tagCurveSeries copy = series;
    // The original is changed after copying; a copy that shared its array or list nodes would show
    // the -1.0.
    series.pFitY[0] = -1.0;
    series.lnkPoints.head->value.y = -1.0;
    EXPECT_EQ(copy.nChannel, 3);
    EXPECT_EQ(copy.lnkPoints.count, 2);
    EXPECT_EQ(copy.lnkPoints.head->value.y, 25.5);
    EXPECT_EQ(copy.pFitY[0], 16.8);
    EXPECT_EQ(GetEquationText(copy), CString(u"ROX: y = -3.30 * x + 33.30 R = -1.00000  eff = 100.92%"));

    // Assigns the series to itself through a reference. An assignment that freed its arrays before
    // copying would lose the data it is about to read.
    tagCurveSeries& same = copy;
    copy = same;
    EXPECT_EQ(copy.nFitXCount, 5);
    EXPECT_EQ(copy.pFitY[0], 16.8);

    tagCurveSeries uneven;
    uneven.pFitX = new double[2]{1, 2};
    uneven.pFitY = new double[1]{1};
    uneven.nFitXCount = 2;
    uneven.nFitYCount = 1;
    // copy held a five-point fit until now; the assignment clears it instead of leaving the old
    // one behind.
    copy = uneven;
    EXPECT_EQ(copy.pFitX, nullptr) << "fitted arrays of different lengths are not copied";
    EXPECT_EQ(copy.nFitXCount, 0);

    double xMin, xMax, yMin, yMax;
    EXPECT_EQ(GetSeriesPointRange(tagCurveSeries(), xMin, xMax, yMin, yMax), 0);
    tagCurveSeries points;
    // The x values are out of order, so the range cannot be read off the first and last point.
    points.AddPoint(3, 7);
    points.AddPoint(1, 9);
    points.AddPoint(2, 8);
    ASSERT_EQ(GetSeriesPointRange(points, xMin, xMax, yMin, yMax), 1);
    EXPECT_EQ(xMin, 1);
    EXPECT_EQ(xMax, 3);
    EXPECT_EQ(yMin, 7);
    EXPECT_EQ(yMax, 9);
}

} // namespace

/*
 * Runs the analysis page's standard-curve calculation from Ct values and quantities stored on
 * wells to the fitted series in the page's chart. The fixture fills a document with standards for
 * two channels and gives the chart two series; the tests then calculate through the page and read
 * slope, intercept, point count and visibility back from the chart. The tubes belong to the
 * document, so a test that changes a Ct there recalculates before it looks at the chart again.
 */
#include "analysis/CDataAnaDlg.h"

#include "external/cyclonix/CExperimentData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// FAM with a ten-fold series and VIC with a single level; the page's standard-curve chart has
// one series per channel.
class CDataAnaDlgStandardCurveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.InitDyeChannelInfo({u"FAM", u"VIC"}, {RGB(0, 0, 255), RGB(0, 255, 0)});
        m_doc.SetAmplifyRawData(0, 0, std::vector<double>(40, 1.0));
        m_doc.SetDataAnaChannelBtAllSelected();
        const double famCt[] = {30, 26.7, 23.4, 20.1, 16.8};
        for (int w = 0; w < 5; ++w) {
            // Quantities run 10, 100 ... 100000 while Ct falls by 3.3 a step, so over log10 of the
            // quantity the line has slope -3.3 and intercept 33.3. The efficiency is 10^(1/3.3) -
            // 1, about 1.0092.
            Standard(w, 0, std::pow(10.0, w + 1), famCt[w]);
            // Five wells share the quantity 100, so their differing Ct values have no spread in x
            // to fit a slope over.
            Standard(10 + w, 1, 100.0, 25.0 + 0.1 * w);
        }
        m_page.m_chartStdCurve.drawMode = CMyDrawCurveDlg::kFitMode;
        ASSERT_EQ(m_page.m_chartStdCurve.AllocSeries(2), CMyDrawCurveDlg::kAllocated);
    }

    void Standard(int well, int channel, double quantity, double ct)
    {
        CTubeInfo* tube = m_doc.GetTubeInfoAt(well);
        tube->SetSampleType(SAMPLE_TYPE_STANDARD);
        tube->GetTargetInfo(channel)->SetBeSelected(1);
        tube->GetTargetInfo(channel)->SetQuantity(quantity, 0);
        tube->GetTargetInfo(channel)->m_dCt = ct;
    }

    const tagCurveSeries& Series(int channel) const { return m_page.m_chartStdCurve.series[channel]; }

    CExperimentData m_doc;
    CDataAnaDlg m_page;
};

TEST_F(CDataAnaDlgStandardCurveTest, ChartGetsOneFittedSeriesPerFittedChannel)
{
    ASSERT_EQ(m_page.CalcStandardCurve(&m_doc), CStandardCurve::CALC_OK);
    EXPECT_TRUE(m_page.m_chartStdCurve.hasData);
    EXPECT_EQ(Series(0).FitCount(), 5);
    EXPECT_NEAR(Series(0).dSlope, -3.3, 1e-9);
    EXPECT_NEAR(Series(0).dEfficiency, 1.0092330, 1e-7);
    EXPECT_EQ(Series(1).FitCount(), 0) << "a single level draws no line";
    EXPECT_EQ(m_page.CalcStandardCurve(nullptr), CStandardCurve::CALC_NO_DOCUMENT);
    EXPECT_EQ(Series(0).FitCount(), 5) << "a refused call leaves the chart";
}

TEST_F(CDataAnaDlgStandardCurveTest, ChannelRecalculationRedrawsOnlyThatChannel)
{
    ASSERT_EQ(m_page.CalcStandardCurve(&m_doc), CStandardCurve::CALC_OK);
    m_page.m_chartStdCurve.series[1].bVisible = 1;
    for (int w = 0; w < 5; ++w) {
        // One cycle more on each of the five points lifts the intercept from 33.3 to 34.3 and
        // leaves the slope alone.
        m_doc.GetTubeInfoAt(w)->GetTargetInfo(0)->m_dCt += 1.0;
    }
    // The button affects visibility only: the line is still refitted while it is off.
    m_doc.SetDataAnaChannelBtSelectState(0, 0);
    ASSERT_EQ(m_page.CalcChannelStandardCurve(&m_doc, 0), CStandardCurve::CALC_CHANNEL_OK);
    EXPECT_NEAR(Series(0).dIntercept, 34.3, 1e-9);
    EXPECT_EQ(Series(0).bVisible, 0) << "its channel button is off";
    EXPECT_EQ(Series(1).bVisible, 1);
    m_doc.SetDataAnaChannelBtSelectState(0, 1);
    ASSERT_EQ(m_page.CalcChannelStandardCurve(&m_doc, 0), CStandardCurve::CALC_CHANNEL_OK);
    EXPECT_EQ(Series(0).bVisible, 1);
    // Channels 0 and 1 exist, so 2 is the first index past the end.
    EXPECT_EQ(m_page.CalcChannelStandardCurve(&m_doc, 2), CStandardCurve::CALC_CHANNEL_PAST_LAST);
}

} // namespace

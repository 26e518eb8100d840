#include "analysis/AnalysisParaRows.h"

#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

tagAnaAmplifyPara* NewRow(const char16_t* dye, const char16_t* target, double deltaRnThreshold)
{
    auto* row = new tagAnaAmplifyPara;
    row->strDye = dye;
    row->strTarget = target;
    row->dDeltaRnThreshold = deltaRnThreshold;
    return row;
}

// FAM, VIC and the turbidity channel, with one channel row each and one added target row.
class AnalysisParaRowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.InitDyeChannelInfo({u"FAM", u"VIC", u"MOT"}, {RGB(0, 0, 255), RGB(0, 255, 0), RGB(1, 1, 1)});
        CDataAnalysisPara* para = m_doc.GetAnalysisPara();
        para->AddAmplifyPara(NewRow(u"FAM", u"", 100.0));
        para->AddAmplifyPara(NewRow(u"VIC", u"", 200.0));
        para->AddAmplifyPara(NewRow(u"MOT", u"", 300.0));
        para->AddAmplifyPara(NewRow(u"FAM", u"HBV", 400.0));
        m_doc.GetTubeInfoAt(0)->GetTargetInfo(0)->SetTargetName(u"HBV");
        m_doc.GetTubeInfoAt(1)->GetTargetInfo(0)->SetTargetName(u"HCV");
        m_doc.GetTubeInfoAt(2)->GetTargetInfo(1)->SetDyeName(u"ROX");
    }

    CExperimentData m_doc;
};

TEST_F(AnalysisParaRowsTest, RowsAreFoundByTargetThenDyeThenChannel)
{
    struct Case
    {
        int nWell;
        int nChannel;
        double dExpectedThreshold; // 0: no row
    };
    const Case cases[] = {
        {0, 0, 400.0},   // the well's (dye, target) has its own row
        {1, 0, 100.0},   // a target without a row takes its dye's row
        {2, 1, 200.0},   // a dye without a row takes the channel's row
        {3, 2, 300.0},   // the turbidity channel has its row like any other
        {200, 1, 200.0}, // no such well: the channel's dye, then its row
        {0, 7, 0.0},     // no such channel
    };
    for (const Case& c : cases) {
        const tagAnaAmplifyPara* row = FindAmplifyRow(&m_doc, c.nWell, c.nChannel);
        if (c.dExpectedThreshold == 0.0) {
            EXPECT_EQ(row, nullptr) << "well " << c.nWell << " channel " << c.nChannel;
        } else {
            ASSERT_NE(row, nullptr) << "well " << c.nWell << " channel " << c.nChannel;
            EXPECT_EQ(row->dDeltaRnThreshold, c.dExpectedThreshold) << "well " << c.nWell;
        }
    }
    EXPECT_EQ(FindAmplifyRow(nullptr, 0, 0), nullptr);
}

TEST_F(AnalysisParaRowsTest, ChannelRowsAreTheLeadingRowsInChannelOrder)
{
    EXPECT_EQ(GetChannelAmplifyRow(&m_doc, 0)->strDye, CString(u"FAM"));
    EXPECT_EQ(GetChannelAmplifyRow(&m_doc, 2)->strDye, CString(u"MOT"));
    EXPECT_EQ(GetChannelAmplifyRow(&m_doc, -1), nullptr);
    EXPECT_EQ(GetChannelAmplifyRow(&m_doc, 4), nullptr);
    EXPECT_EQ(GetChannelAmplifyRow(nullptr, 0), nullptr);
    delete m_doc.m_pAnalysisPara;
    m_doc.m_pAnalysisPara = nullptr;
    EXPECT_EQ(GetChannelAmplifyRow(&m_doc, 0), nullptr);
}

TEST(AnalysisParaRowsCountTest, ChannelLinesFollowTheChannelRows)
{
    struct Case
    {
        std::vector<const char16_t*> dyes; // the rows, in order
        int nChannels;
        int nExpectedLines;
    };
    const Case cases[] = {
        {{u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"}, 6, 5}, // the six-channel instrument
        {{u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT", u"FAM", u"VIC"}, 6, 5},
        {{u"FAM", u"VIC", u"ROX", u"Cy5"}, 4, 4}, // no turbidity channel: every channel
        {{u"FAM", u"VIC", u"ROX", u"FAM"}, 3, 3}, // an added target is no channel line
        {{u"FAM", u"mot"}, 2, 2},                 // only "MOT" marks the turbidity channel
        {{u"FAM"}, 3, 1},                         // fewer rows than channels
        {{}, 6, 0},
    };
    for (const Case& c : cases) {
        CDataAnalysisPara para;
        for (const char16_t* dye : c.dyes) {
            para.AddAmplifyPara(NewRow(dye, u"", 0.0));
        }
        EXPECT_EQ(GetChannelLineCount(&para, c.nChannels), c.nExpectedLines)
            << c.dyes.size() << " rows, " << c.nChannels << " channels";
    }
    EXPECT_EQ(GetChannelLineCount(nullptr, 6), 0);
}

// The edited square is the one the processing corrects: without the turbidity channel when it
// is the last one, every channel otherwise.
TEST(AnalysisParaRowsCountTest, CrosstalkSquareLeavesOutATurbidityChannelAtTheEnd)
{
    struct Case
    {
        std::vector<CString> dyes;
        int expected;
    };
    const Case cases[] = {
        {{u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"}, 5},
        {{u"FAM", u"VIC", u"ROX"}, 3},
        {{u"FAM", u"MOT", u"VIC"}, 3},
        {{u"MOT"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        CExperimentData doc;
        doc.InitDyeChannelInfo(c.dyes, std::vector<COLORREF>(c.dyes.size(), 0));
        EXPECT_EQ(GetCrosstalkEditSize(&doc), c.expected) << c.dyes.size();
    }
    EXPECT_EQ(GetCrosstalkEditSize(nullptr), 0);
}

TEST(AnalysisParaRowsCountTest, OnlyModeZeroIsAutomatic)
{
    tagAnaAmplifyPara row;
    EXPECT_EQ(row.nThresholdMode, THRESHOLD_MANUAL_DELTA_RN);
    EXPECT_FALSE(IsAutoThreshold(row));
    row.nThresholdMode = THRESHOLD_MANUAL_NORMALIZED;
    EXPECT_FALSE(IsAutoThreshold(row));
    row.nThresholdMode = THRESHOLD_AUTO;
    EXPECT_TRUE(IsAutoThreshold(row));
}

} // namespace

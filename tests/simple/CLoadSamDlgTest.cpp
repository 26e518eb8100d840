// The sample page: loading a sample-set workbook onto the plate's samples with its results and
// messages, the running step marked in the protocol, and Load shut off while a run goes on.

#include "VexaPageTestSupport.h"

#include <fstream>

namespace {

// Path the next sample-set dialog will "choose". Tests set it before loading; an empty string
// stands for a cancelled dialog.
CString g_chosenPath;

CString ChooseTestPath(int, const CString&)
{
    return g_chosenPath;
}

class CLoadSamDlgTest : public VexaPageTest
{
protected:
    // Runs the base set-up first, then replaces the path chooser so that no real file dialog
    // opens, and only then opens the page. The sample types are written straight into the
    // document, so Refresh() is needed to bring them onto the page.
    void SetUp() override
    {
        VexaPageTest::SetUp();
        CExperimentData::SetSampleSetPathChooser(ChooseTestPath);
        Open();
        // Samples in A1 and B1; the other wells hold none.
        page->document.GetTubeInfoAt(0)->SetSampleType(SAMPLE_TYPE_POSITIVE);
        // Wells are indexed row by row with 12 to a row: A1 is 0, B1 is 12 and C1 is 24.
        page->document.GetTubeInfoAt(12)->SetSampleType(SAMPLE_TYPE_UNKNOWN);
        page->samples.Refresh();
        // The assay page makes way for the sample page, so that the mouse click on the Load button
        // has a visible target.
        page->assays.ShowWindow(SW_HIDE);
        page->samples.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }

    CLoadSamDlg& Samples() { return page->samples; }
};

TEST_F(CLoadSamDlgTest, ASampleSetFillsTheSamplesOfThePlate)
{
    // C1 is listed although that well holds no sample; its row is passed over and the load still
    // ends with the single message 344.
    g_chosenPath = WriteSheet(
        "set.xlsx", {{u"Well", u"Sample ID"}, {u"A1", u"S-001"}, {u"B1", u"S-002"}, {u"C1", u"S-003"}});
    AnswerTips(1);
    CRect load;
    // GetWindowRect gives screen coordinates, while the mouse helpers are given points relative to
    // the sample page, hence the conversion.
    Samples().GetLoadButton().GetWindowRect(&load);
    Samples().ScreenToClient(&load);
    UiTestKit::MouseMove(&Samples(), load.CenterPoint());
    UiTestKit::Click(&Samples(), load.CenterPoint());
    UiTestKit::Pump();
    EXPECT_EQ(tips, std::vector<CString>{TextOf(344)});
    EXPECT_EQ(page->document.GetTubeInfoAt(0)->GetSampleID(), u"S-001");
    EXPECT_EQ(page->document.GetTubeInfoAt(12)->GetSampleID(), u"S-002");
    EXPECT_TRUE(page->document.GetTubeInfoAt(24)->GetSampleID().IsEmpty()); // C1 holds no sample
    // The plate shows the document's wells again.
    CTubeInfo shown;
    ASSERT_EQ(Samples().GetPlate().GetTubeCopy(0, shown), 0);
    EXPECT_EQ(shown.GetSampleID(), u"S-001");
}

TEST_F(CLoadSamDlgTest, RefusedSampleSetsSayWhyAndChangeNoWell)
{
    std::vector<std::vector<CString>> tooMany{{u"Well", u"Sample ID"}};
    // Builds 97 rows for 96 wells. Index 95 gives row 7 and column 12, so H12, and index 96 wraps
    // round to A1: each label names a real well, and it is the number of rows that is too high.
    for (int well = 0; well < 97; ++well) {
        CString label;
        label.Format(u"%c%d", u'A' + (well % 96) / 12, well % 12 + 1);
        tooMany.push_back({label, u"S"});
    }
    const CString damaged = PathOf("damaged.xlsx");
    std::ofstream(damaged.ToUtf8()) << "not a workbook";
    struct Case
    {
        const char* name;
        CString path;
        int text; // 0: nothing shown
        int result;
    };
    const Case cases[] = {
        {"more rows than wells", WriteSheet("many.xlsx", tooMany), 346, CLoadSamDlg::LOAD_INVALID},
        {"no well heading", WriteSheet("header.xlsx", {{u"Sample ID"}, {u"x"}}), 346,
         CLoadSamDlg::LOAD_INVALID},
        {"damaged", damaged, 345, CLoadSamDlg::LOAD_NOT_READ},
        {"gone", PathOf("gone.xlsx"), 347, CLoadSamDlg::LOAD_NOT_READ},
        {"cancelled", CString(), 0, CLoadSamDlg::LOAD_DONE},
    };
    // A visible old value is needed here: with an empty well, a load that wiped the sample ID
    // would look the same as one that changed nothing.
    page->document.GetTubeInfoAt(0)->SetSampleID(u"old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        g_chosenPath = c.path;
        AnswerTips(c.text != 0 ? 1 : 0);
        EXPECT_EQ(Samples().LoadSamples(), c.result);
        EXPECT_EQ(tips, c.text != 0 ? std::vector<CString>{TextOf(c.text)} : std::vector<CString>{});
        EXPECT_EQ(page->document.GetTubeInfoAt(0)->GetSampleID(), u"old");
    }
    Samples().SetExperimentData(nullptr);
    EXPECT_EQ(Samples().LoadSamples(), CLoadSamDlg::LOAD_NO_DOCUMENT);
}

TEST_F(CLoadSamDlgTest, TheRunningStepIsMarkedAndAStaleMarkIsOnlyCleared)
{
    // One segment with two steps, the smallest protocol in which a mark can move from one step to
    // another.
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(CSegItemInfo());
    protocol.GetAt(0)->m_lnkStep.AddTail(CStepItemInfo());
    protocol.GetAt(0)->m_lnkStep.AddTail(CStepItemInfo());
    page->document.SetSegment(protocol);
    ASSERT_EQ(Samples().Refresh(), 0);
    CMySegDlg& view = Samples().GetProtocol();
    auto marked = [&view](int step) { return view.Segments().GetAt(0)->GetStepAt(step)->m_bSelected; };

    // The arguments are segment, step and cycle. Cycle 4 is held as 5, one higher than the value
    // passed.
    Samples().MarkRunPosition(0, 1, 4);
    EXPECT_EQ(marked(1), 1);
    EXPECT_EQ(view.m_nCurCycle, 5);
    Samples().MarkRunPosition(0, 0, 5);
    EXPECT_EQ(marked(1), 0);
    EXPECT_EQ(marked(0), 1);
    // A position outside the protocol takes the old mark away and sets none.
    Samples().MarkRunPosition(3, 0, 6);
    EXPECT_EQ(marked(0), 0);
    // The position is remembered even though the protocol has no segment 3, so the next call
    // starts from a remembered place that does not exist.
    EXPECT_EQ(view.m_nMarkedSeg, 3);
    // The protocol replaced by a shorter one while a step further on is remembered: that step is
    // not looked for in the new protocol.
    Samples().MarkRunPosition(0, 1, 7);
    CLinkList<CSegItemInfo> shorter;
    shorter.AddTail(CSegItemInfo());
    shorter.GetAt(0)->m_lnkStep.AddTail(CStepItemInfo());
    page->document.SetSegment(shorter);
    Samples().GetProtocol().SetSegments(&page->document.GetSegment(), TRUE);
    Samples().MarkRunPosition(0, 0, 8);
    EXPECT_EQ(marked(0), 1);
    EXPECT_EQ(view.m_nMarkedStep, 0);

    EXPECT_EQ(Samples().SetEditMode(2), 0);
    // Setting the mode that is already in force returns 1 instead of 0.
    EXPECT_EQ(Samples().SetEditMode(2), 1);
    EXPECT_FALSE(Samples().GetLoadButton().IsWindowEnabled());
    EXPECT_EQ(Samples().SetEditMode(3), 0);
    EXPECT_TRUE(Samples().GetLoadButton().IsWindowEnabled());
}

} // namespace

TEST_F(CLoadSamDlgTest, OnAShortPageThePlateAndProtocolEndAboveTheLegend)
{
    // The height is small enough to press the layout against the legend. The limit is then taken
    // from the actual client height less the scaled 35, so the check follows the display scaling.
    Samples().MoveWindow(0, 0, ScaleX(1800), ScaleY(600));
    UiTestKit::Pump();
    CRect client;
    Samples().GetClientRect(&client);
    const int legendTop = client.bottom - ScaleY(35);
    for (CWnd* view :
         {static_cast<CWnd*>(&Samples().GetPlate()), static_cast<CWnd*>(&Samples().GetProtocol())}) {
        CRect rect;
        view->GetWindowRect(&rect);
        Samples().ScreenToClient(&rect);
        EXPECT_LE(rect.bottom, legendTop);
    }
}

// The assay page: the catalogue listed with its "NONE" row, choosing an assay copies it into the
// experiment and moves it to the front, the failures of a choice, deleting an assay, the cut-off
// values written back only into the experiment's own assay, and the page's read-only mode.

#include "VexaPageTestSupport.h"

#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CReportTemplateData.h"
#include "simple/CVexaCutOffDlg.h"

#include <filesystem>
#include <fstream>

namespace {

using Texts = std::vector<CString>;

// Both accessors reach through the page, so a test may use them only after Open() has built it.
// Catalogue entries are added before Open() in these tests, and the list is then expected to show
// them.
class CAssaySelDlgTest : public VexaPageTest
{
protected:
    CAssaySelDlg& Assays() { return page->assays; }
    CMyLstCtrl& List() { return page->assays.GetList(); }
};

TEST_F(CAssaySelDlgTest, ChoosingAnAssayCopiesItAndMovesItToTheFront)
{
    AddAssay(u"Flu A");
    AddAssay(u"Flu B");
    AddAssay(u"RSV");
    Open();
    EXPECT_EQ(Column(List(), 1), (Texts{u"1", u"2", u"3", u"4"}));
    // "NONE" is no catalogue entry: it follows the last assay, so with three assays it sits at row
    // index 3 and carries number 4.
    EXPECT_EQ(Column(List(), 2), (Texts{u"Flu A", u"Flu B", u"RSV", u"NONE"}));

    // The answer is prepared before the click because the question comes up while the click is
    // handled. Answering IDNO to it does not stop the choice: everything expected below still
    // happens.
    AnswerTips(1, IDNO);
    ClickRow(2);
    EXPECT_EQ(tips, Texts{TextOf(298)});
    CExperimentData& document = page->document;
    EXPECT_EQ(document.GetTempateName(), u"RSV");
    EXPECT_EQ(document.GetBeTemplateFile(), 1);
    EXPECT_EQ(document.GetTubeInfoAt(0)->GetSampleType(), SAMPLE_TYPE_POSITIVE);
    EXPECT_EQ(document.GetSegmentCount(), 2);
    EXPECT_EQ(document.GetExpInfo()->GetComments(), u"from RSV");
    // Moved to the front of the catalogue and the list, which marks it as the experiment's.
    EXPECT_EQ(theApp.m_templateCatalogue.GetAt(0)->strTitle, u"RSV");
    // RSV goes from index 2 to 0 and the other two keep their order. The numbers in column 1
    // belong to the positions, not to the assays, so they still read 1 to 4.
    EXPECT_EQ(Column(List(), 2), (Texts{u"RSV", u"Flu A", u"Flu B", u"NONE"}));
    EXPECT_EQ(Column(List(), 1), (Texts{u"1", u"2", u"3", u"4"}));
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{0});
    // Starts at 0 so that the check below fails if GetCellCheck leaves the variable untouched.
    int checked = 0;
    List().GetCellCheck(0, 0, checked);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(page->refreshes, 2);
    EXPECT_EQ(page->shownSubPage, 2);
    // The sample page shows the assay's plate.
    CTubeInfo shown;
    ASSERT_EQ(page->samples.GetPlate().GetTubeCopy(0, shown), 0);
    EXPECT_EQ(shown.GetSampleType(), SAMPLE_TYPE_POSITIVE);

    // The first row stays where it is; "NONE" only empties the sample page.
    AnswerTips(1, IDNO);
    ClickRow(0);
    EXPECT_EQ(Column(List(), 2), (Texts{u"RSV", u"Flu A", u"Flu B", u"NONE"}));
    ClickRow(3);
    EXPECT_EQ(page->cleared, 1);
    // After "NONE" the view and the document differ on purpose: the document keeps RSV with its
    // two segments, while the protocol shown on the sample page has none.
    EXPECT_EQ(document.GetTempateName(), u"RSV");
    EXPECT_EQ(document.GetSegmentCount(), 2);
    EXPECT_EQ(page->samples.GetProtocol().Segments().GetCount(), 0);
}

TEST_F(CAssaySelDlgTest, AChoiceThatCannotBeMadeChangesNothing)
{
    AddAssay(u"Flu A");
    // Entered straight into the catalogue with a path at which no file is ever created, which
    // gives the missing-file case at row 1.
    theApp.m_templateCatalogue.AddTail(tagTemplateFile{PathOf("Gone.qsts"), u"Gone.qsts", u"Gone"});
    const CString broken = PathOf("Broken.qsts");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // page opens. The file exists but cannot be read as an experiment, which is the case of row 2.
    std::ofstream(broken.ToUtf8()) << "not an experiment";
    theApp.m_templateCatalogue.AddTail(tagTemplateFile{broken, u"Broken.qsts", u"Broken"});
    Open();
    // This has to come before the loop, which selects rows; here nothing is selected yet.
    EXPECT_EQ(Assays().ChooseAssay(), CAssaySelDlg::CHOOSE_NO_ROW);
    struct Case
    {
        int row;
        int result;
    };
    // Both failures show the same text 518, so only the result code tells a missing file from an
    // unreadable one.
    for (const Case& c :
         {Case{1, CAssaySelDlg::CHOOSE_FILE_MISSING}, Case{2, CAssaySelDlg::CHOOSE_FILE_UNREADABLE}}) {
        SCOPED_TRACE(c.row);
        tips.clear();
        AnswerTips(1);
        Assays().SelectRow(c.row);
        EXPECT_EQ(Assays().ChooseAssay(), c.result);
        EXPECT_EQ(tips, Texts{TextOf(518)}) << "the user is told why nothing changed";
    }
    EXPECT_TRUE(page->document.GetTempateName().IsEmpty());
    EXPECT_EQ(theApp.m_templateCatalogue.GetAt(1)->strTitle, u"Gone");
    EXPECT_EQ(page->refreshes, 0);
    // A row is still selected from the loop, yet the result names the absent document: that
    // condition wins over the row. It comes last because the page has no document afterwards.
    Assays().SetExperimentData(nullptr);
    EXPECT_EQ(Assays().ChooseAssay(), CAssaySelDlg::CHOOSE_NO_DOCUMENT);
}

TEST_F(CAssaySelDlgTest, AnExperimentThatHasRunKeepsItsDataAndReadOnlyIgnoresClicks)
{
    AddAssay(u"Flu A");
    Open();
    // Mode 2 is the read-only state and mode 3 the editable one. Read-only shuts off the three
    // buttons checked below but leaves the report template combo usable.
    EXPECT_EQ(Assays().SetEditMode(2), 0);
    ClickRow(0);
    EXPECT_TRUE(page->document.GetTempateName().IsEmpty());
    for (UINT id :
         {CAssaySelDlg::IDC_OPEN_DATA, CAssaySelDlg::IDC_DELETE_ASSAY, CAssaySelDlg::IDC_CUT_OFFS}) {
        EXPECT_FALSE(Assays().GetButton(id).IsWindowEnabled());
    }
    EXPECT_TRUE(Assays().GetReportTemplateCombo().IsWindowEnabled());
    EXPECT_EQ(Assays().SetEditMode(3), 0);
    EXPECT_TRUE(Assays().GetButton(CAssaySelDlg::IDC_CUT_OFFS).IsWindowEnabled());

    CExperimentData withRun;
    withRun.SetChannelCount(1);
    // One channel with one value for each of the 96 wells is enough for HasRunData(), and the
    // assertion after it makes sure the refusals below are really tested against an experiment
    // with data.
    const std::vector<unsigned int> values(96, 1000);
    withRun.AddAmplifyFluOriginalData(values.data(), 96, 1);
    ASSERT_TRUE(withRun.HasRunData());
    withRun.GetTubeInfoAt(0)->SetSampleID(u"P-7");
    const int segmentsBefore = withRun.GetSegmentCount();
    Assays().SetExperimentData(&withRun);
    // As a run leaves the page: read-only while it ran, editable again at its end.
    Assays().SetEditMode(2);
    Assays().SetEditMode(3);
    tips.clear();
    // Row 0 is Flu A and row 1 is "NONE". The tips are cleared once before the loop, not inside
    // it, so the two refusals add up to two equal messages.
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        AnswerTips(1);
        ClickRow(row);
    }
    EXPECT_EQ(tips, (Texts{TextOf(1431), TextOf(1431)})) << "told why, for an assay and for NONE";
    EXPECT_TRUE(withRun.GetTempateName().IsEmpty());
    EXPECT_EQ(withRun.GetBeTemplateFile(), 0);
    EXPECT_EQ(withRun.GetTubeInfoAt(0)->GetSampleID(), u"P-7");
    EXPECT_EQ(withRun.GetSegmentCount(), segmentsBefore);
    // Even "NONE" is refused here, whereas for an experiment without run data it empties the
    // sample page and counts one clear.
    EXPECT_EQ(page->cleared, 0);
    EXPECT_EQ(theApp.m_templateCatalogue.GetAt(0)->strTitle, u"Flu A");
    // withRun is a local that is destroyed when the test body ends, before the fixture is torn
    // down, so the page gets its own document back first.
    Assays().SetExperimentData(&page->document);
}

TEST_F(CAssaySelDlgTest, DeletingAnAssayAsksFirstAndNeedsARow)
{
    AddAssay(u"Flu A");
    AddAssay(u"Flu B");
    Open();
    // Three presses of the same button follow: without a row it only shows text 380, with a row
    // and IDNO both assays stay, and with IDYES Flu B goes. The refusal leaves row 1 selected, so
    // the last press needs no new selection.
    AnswerTips(1);
    Assays().SendMessage(WM_COMMAND, MAKEWPARAM(CAssaySelDlg::IDC_DELETE_ASSAY, BN_CLICKED), 0);
    EXPECT_EQ(tips, Texts{TextOf(380)});
    Assays().SelectRow(1);
    AnswerTips(1, IDNO);
    Assays().SendMessage(WM_COMMAND, MAKEWPARAM(CAssaySelDlg::IDC_DELETE_ASSAY, BN_CLICKED), 0);
    EXPECT_EQ(theApp.m_templateCatalogue.GetCount(), 2);
    AnswerTips(1, IDYES);
    Assays().SendMessage(WM_COMMAND, MAKEWPARAM(CAssaySelDlg::IDC_DELETE_ASSAY, BN_CLICKED), 0);
    EXPECT_EQ(tips.back(), TextOf(381));
    ASSERT_EQ(theApp.m_templateCatalogue.GetCount(), 1);
    EXPECT_EQ(theApp.m_templateCatalogue.GetAt(0)->strTitle, u"Flu A");
}

TEST_F(CAssaySelDlgTest, CutOffsGoOnlyIntoTheExperimentsOwnAssay)
{
    const CString fluA = AddAssay(u"Flu A");
    const CString fluB = AddAssay(u"Flu B");
    Open();
    AnswerTips(1, IDNO);
    ClickRow(1); // Flu B, now first
    ASSERT_EQ(page->document.GetTempateName(), u"Flu B");
    CDataAnalysisPara* parameters = page->document.GetAnalysisPara();
    parameters->SetAmplifyParaCount(1);
    parameters->GetAmplifyParaBy(0)->dCutOff = 33.5;

    // Opens the file anew at each call, so it sees what was written to disk and not the parameters
    // in memory. An assay without amplification parameters gives -1.0, which cannot be mistaken
    // for a cut-off used here.
    auto cutOffIn = [](const CString& path) {
        CExperimentData assay;
        EXPECT_EQ(assay.OpenFile(path, 1), 0);
        const CDataAnalysisPara* read = assay.GetAnalysisPara();
        return read->GetAmplifyParaCount() > 0 ? read->GetAmplifyParaBy(0)->dCutOff : -1.0;
    };
    // "NONE" or another assay's row selected: no file is written.
    for (int row : {2, 1}) {
        SCOPED_TRACE(row);
        Assays().SelectRow(row);
        Assays().TakeCutOffs(TRUE);
        EXPECT_NE(cutOffIn(fluA), 33.5);
        EXPECT_NE(cutOffIn(fluB), 33.5);
    }
    // The cut-off button: the editor's value goes into the chosen assay's file only.
    Assays().SelectRow(0);
    // The handler is installed before the command because the editor is answered while SendMessage
    // is still running. The cast to a reference throws if some other dialog appears.
    UiTestKit::AnswerDialog([](CDialog& shown) {
        UiTestKit::Pump();
        auto& editor = dynamic_cast<CVexaCutOffDlg&>(shown);
        editor.m_grid.SetCellText(u"34.25", 0, CVexaCutOffDlg::COL_CUT_OFF);
        editor.OnConfirm();
    });
    // The bare id serves as wParam because BN_CLICKED is 0, which is what the high word then
    // holds.
    Assays().SendMessage(WM_COMMAND, CAssaySelDlg::IDC_CUT_OFFS, 0);
    EXPECT_EQ(cutOffIn(fluB), 34.25);
    EXPECT_NE(cutOffIn(fluA), 34.25);

    // An assay file that can no longer be read keeps its bytes, and the user hears the values
    // stay with this experiment.
    std::ofstream(fluB.ToUtf8(), std::ios::trunc) << "damaged";
    AnswerTips(1);
    Assays().TakeCutOffs(TRUE);
    EXPECT_EQ(tips.back(), TextOf(1422) + u" " + fluB);
    std::ifstream kept(fluB.ToUtf8());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "damaged");
    EXPECT_EQ(parameters->GetAmplifyParaBy(0)->dCutOff, 34.25);
}

TEST_F(CAssaySelDlgTest, TheReportTemplateChoiceIsKeptAndCommentsGoToTheExperiment)
{
    // The template data belongs to a singleton and outlives this test, which is why the end of the
    // test deletes the templates and sets the selection back to -1.
    CReportTemplateData* templates = CPublicInfo::GetInstance()->GetReportTemplateData();
    const CString file = PathOf("templates.qstr");
    templates->SetDefaultFilePath(file);
    templates->AddTemplate(0, u"Hospital A");
    templates->AddTemplate(0, u"Hospital B");
    templates->m_nCurSel = 1;
    templates->m_bModified = 1;
    Open();
    CMyNewCb& combo = Assays().GetReportTemplateCombo();
    EXPECT_EQ(combo.GetText(), u"Hospital B");
    EXPECT_EQ(templates->m_bModified, 0);
    combo.SetCurSel(0);
    UiTestKit::Pump();
    EXPECT_EQ(templates->m_nCurSel, 0);
    // A second object reads the file, so the check covers what was saved and not what the
    // singleton remembers. Here OpenFile returns nonzero on success, the reverse of
    // CExperimentData::OpenFile, which returns 0.
    CReportTemplateData saved;
    ASSERT_NE(saved.OpenFile(file), 0);
    EXPECT_EQ(saved.m_nCurSel, 0);

    Assays().GetCommentsEdit().SetFocus();
    UiTestKit::TypeText(u"Batch 7");
    UiTestKit::Pump();
    EXPECT_EQ(page->document.GetExpInfo()->GetComments(), u"Batch 7");
    while (templates->GetTemplateCount() > 0) {
        templates->DeleteTemplate(0);
    }
    templates->m_nCurSel = -1;
}

TEST_F(CAssaySelDlgTest, ASampleIdTemplateThatCannotBeWrittenIsSaid)
{
    Open();
    // Static so that the lambda can read it without a capture, and so that it still exists after
    // the test, which leaves the chooser installed.
    static CString s_target;
    CExperimentData::SetSampleSetPathChooser([](int, const CString&) { return s_target; });
    const std::filesystem::path taken = std::filesystem::path(PathOf("taken.xlsx").ToUtf8());
    // A directory occupies the name of the third case, so no file can be written there. The second
    // case fails because its folder does not exist.
    std::filesystem::create_directory(taken);
    struct Case
    {
        const char* name;
        bool written;
    };
    for (const Case& c :
         {Case{"Ids.xlsx", true}, Case{"missing/Ids.xlsx", false}, Case{"taken.xlsx", false}}) {
        SCOPED_TRACE(c.name);
        tips.clear();
        s_target = PathOf(c.name);
        if (!c.written) {
            AnswerTips(1);
        }
        Assays().SendMessage(WM_COMMAND, MAKEWPARAM(CAssaySelDlg::IDC_EXPORT_SAMPLE_IDS, BN_CLICKED), 0);
        EXPECT_EQ(tips, c.written ? Texts{} : Texts{TextOf(1370)});
        // is_regular_file is false both for a path that does not exist and for a directory, so one
        // check serves all three cases.
        EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::path(s_target.ToUtf8())), c.written);
    }
    EXPECT_TRUE(std::filesystem::is_directory(taken));
}

} // namespace

// The setup page inside a real experiment window on the simulated instrument: choosing a project
// fills the experiment, the well editor edits the selected wells (and a dye the whole plate), the
// sample page stays in step with every changed well, the chooser follows the project library, and
// a running experiment is locked.

#include "setup/CProcSetDlg.h"

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "tests/controls/TipAnswers.h"
#include "tests/setup/SetupTestScreen.h"
#include "tests/support/TempFolder.h"
#include "workspace/CMiddleDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// One step in one segment, so two protocols built here differ by their cycle count alone:
// MakeProject passes 33 and the test on replacing edits passes 41.
CLinkList<CSegItemInfo> OneSegmentProtocol(int cycles)
{
    CSegItemInfo segment;
    segment.m_nCycleNum = cycles;
    CStepItemInfo step;
    step.m_fTemperature = 60.0f;
    segment.m_lnkStep.AddTail(step);
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(segment);
    return protocol;
}

// A project of two channels with its own protocol, analysis rows and crosstalk.
CReagentItem* MakeProject(const CString& name)
{
    // As saved by the library page: the chooser offers only saved projects.
    auto* project = new CReagentItem;
    project->SetName(name);
    // The type and the volume are read back in the base info pane after a choice: type 2 as
    // language text 220, the volume as "25".
    project->m_nType = 2;
    project->m_nReactionVolume = 25;
    CItemChannelInfo fam;
    fam.SetDyeName(u"FAM");
    fam.AddTarget(u"HBV");
    CItemChannelInfo vic;
    // The second channel starts deselected, so a choice that dropped the select state would show:
    // the wells must have state 0 for channel 1.
    vic.m_bSelected = 0;
    vic.SetDyeName(u"VIC");
    vic.AddTarget(u"IC");
    project->SetChannels({fam, vic});
    project->SetSegment(OneSegmentProtocol(33));
    project->m_pAnalysisPara->SetAmplifyParaCount(2);
    // Two by two, row by row: element 1 is row 0, column 1. It is 0.25 while its mirror element is
    // 0.0, so a transposed copy would fail the check on m_ppAmpCrosstalk[0][1].
    const double crosstalk[4] = {1.0, 0.25, 0.0, 1.0};
    project->SetCrossTalk(crosstalk, 2);
    return project;
}

// One window holds both the setup page and the sample page over a single document, so a test edits
// through the first and looks for the result in the document or on the second. The helpers act as
// the user (ChooseRow, SelectWells, EditCell) or read the state back (Key, Well, SamplePageWells).
class CProcSetDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartEnglishScreen();
        InitSampleTypeNames();
        InitSampleTypeIds();
        theApp.m_user.m_nLevel = 0;
        AddSystemDyes({u"FAM", u"VIC", u"ROX", u"Cy5", u"Cy5.5", u"MOT"});
        SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
        // The instrument list takes ownership through the unique_ptr; sim is a plain pointer kept
        // so that TearDown can name the instance to remove.
        sim = CInstrumentPCR::GetInstance()->AddInstance(
            std::make_unique<CInstanceSim>(tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000001"), 4));
        library = CReagentItemManager::GetInstance();
        library->Initialize(CString::FromUtf8(libraryFolder.Path().string()), CString());
        // The gap makes row and entry numbers differ: row 0 is entry 0, but row 1 is entry 2. A
        // test that mixed the two up would pick the wrong project.
        library->SetAtGrow(0, MakeProject(u"HBV"));
        library->SetAtGrow(2, MakeProject(u"HCV")); // entry 1 stays empty

        window = std::make_unique<CMiddleDlg>();
        document = new CExperimentData;
        window->SetExperimentData(document);
        // A fatal failure here skips the rest of SetUp and the test body, but TearDown still runs,
        // so it has to cope with a window that was never created.
        ASSERT_TRUE(window->Create(129, nullptr));
        window->MoveWindow(0, 0, 1920, 921);
        window->LoadExperiment(document);
        window->ShowWindow(SW_SHOW);
        window->ShowPage(2);
        UiTestKit::Pump();
    }

    void TearDown() override
    {
        // The window goes first, while the library and the instrument that its pages work with
        // still exist.
        window.reset();
        CReagentItemManager::DestroyInstance();
        RemoveInstruments({sim});
        SetProgramFolderForTesting(CString());
        theApp.FreeDyeList();
        theApp.m_targetNames.RemoveAll();
        EndEnglishScreen();
    }

    CProcSetDlg& Page() { return window->GetSetupPage(); }

    // The chosen project applied again, with nothing edited since.
    void ApplyAgain()
    {
        // The project of row 0, whatever row is selected, so a caller selects that row itself. The
        // page's method is called directly and no mouse click is involved.
        Page().ApplyProjectToExperiment(library->GetAt(Page().ProjectIndexOfRow(0)));
        UiTestKit::Pump();
    }

    // The protocol's cycles and well 5's first target, the edits the cases make.
    CString Key()
    {
        // Both values in one string, so one comparison shows whether either edit was lost: "41
        // HBV" after the protocol edit, "33 HPV16" after the target edit.
        CString key;
        key.Format(u"%d ", Page().GetProtocol().GetAt(0)->m_nCycleNum);
        return key + Well(5).GetTargetName(0);
    }

    // A chooser row clicked with the mouse.
    void ChooseRow(int row)
    {
        CMyLstCtrl& chooser = Page().GetChooser();
        // Column and row positions count from the corner of the cell area, so its left and top are
        // added; the 20 and 10 move the point off the cell's border.
        UiTestKit::Click(&chooser, CPoint(chooser.m_rcCells.left + chooser.GetColumnX(2) + 20,
                                          chooser.m_rcCells.top + chooser.GetRowY(row) + 10));
        UiTestKit::Pump();
    }

    void SelectWells(const std::vector<int>& wells)
    {
        // The page's handler is called by hand after the selection is set, so the well editor is
        // filled whether or not the plate reports a selection made in code.
        Page().GetPlate().SetSelectedWells(wells);
        Page().OnPlateSelChanged();
    }

    std::vector<CTubeInfo> SamplePageWells()
    {
        // Read from the sample page's own plate, which makes it an independent check that the
        // setup page handed a change on. The vector is indexed by well number.
        std::vector<CTubeInfo> wells;
        window->GetSamplePage().GetPlate().GetAllTubes(wells);
        return wells;
    }

    CTubeInfo Well(int well)
    {
        // A snapshot: it does not follow later edits, so the tests call Well again after each one.
        // A test that alters it hands it back through UpdateWells.
        CTubeInfo copy;
        Page().GetPlate().GetTubeCopy(well, copy);
        return copy;
    }

    // A table cell of the well editor changed by the user.
    void EditCell(int row, int col, const CString& text)
    {
        CMyLstCtrl& table = Page().GetWellEditor().m_table;
        // The text must be in the cell before the notification, which carries the row and column
        // but not the new value.
        table.SetCellText(text, row, col, FALSE);
        table.NotifyCellChanged(row, col);
        UiTestKit::Pump();
    }

    // Declared first, so it is destroyed after the members below. It holds the library and the
    // file that the protocol test saves.
    TempFolder libraryFolder;
    CInstancePCR* sim = nullptr;
    CReagentItemManager* library = nullptr;
    std::unique_ptr<CMiddleDlg> window;
    CExperimentData* document = nullptr;
};

TEST_F(CProcSetDlgTest, ChoosingAProjectFillsTheExperimentAndEveryPage)
{
    CMyLstCtrl& chooser = Page().GetChooser();
    ASSERT_EQ(chooser.GetRowCount(), 2) << "an empty library entry gets no row";
    EXPECT_EQ(chooser.GetCellText(1, 2), CString(u"HCV"));
    // The number column shows the library entry plus one: HCV stands in the second row but is
    // entry 2, hence "3".
    EXPECT_EQ(chooser.GetCellText(1, 1), CString(u"3"));
    ASSERT_GT(Page().GetPlate().GetTubeCount(), 0);
    // The two channels of a project need two places in a well; without them the checks on target 1
    // below would prove nothing.
    ASSERT_GE(Well(0).GetTargetCount(), 2);

    ChooseRow(1);
    const CReagentItem& hcv = *library->GetAt(2);
    CPrjBaseInfoDlg& pane = Page().GetBaseInfoPane();
    EXPECT_EQ(pane.m_edName.GetText(), CString(u"HCV"));
    EXPECT_EQ(pane.m_cbType.GetText(), CLanguageInfo::GetInstance()->GetText(220));
    EXPECT_EQ(pane.m_edVolume.GetText(), CString(u"25"));
    ASSERT_EQ(Page().GetProtocol().GetCount(), 1);
    EXPECT_EQ(Page().GetProtocol().GetAt(0)->m_nCycleNum, 33) << "the project's protocol is shown";
    EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HCV"));
    EXPECT_TRUE(*document->m_pAnalysisPara == *hcv.m_pAnalysisPara);
    EXPECT_FLOAT_EQ(document->m_ppAmpCrosstalk[0][1], 0.25f);
    for (int well : {0, 47, 95}) {
        SCOPED_TRACE(well);
        const CTubeInfo tube = Well(well);
        EXPECT_EQ(tube.GetDyeName(0), CString(u"FAM"));
        EXPECT_EQ(tube.GetTargetName(0), CString(u"HBV"));
        EXPECT_EQ(tube.GetSampleChannelSelectState(1), 0);
        EXPECT_EQ(tube.GetTargetName(1), CString(u"IC"));
        // The sample page heard of every well, not only the selected ones.
        const std::vector<CTubeInfo> sampleWells = SamplePageWells();
        // Guards the index in the next line, which std::vector does not check itself.
        ASSERT_GT(sampleWells.size(), static_cast<size_t>(well));
        EXPECT_EQ(sampleWells[static_cast<size_t>(well)].GetTargetName(0), CString(u"HBV"));
    }
}

TEST_F(CProcSetDlgTest, TheWellEditorEditsTheSelectedWellsAndADyeThePlate)
{
    // Wells 3 and 4 take the edits and well 5 stays unselected as the control. The edits below run
    // in order on the same wells without a reset, so the last check also shows that later edits
    // left the sample ID alone.
    SelectWells({3, 4});
    CSamBaseInfoEditDlg& editor = Page().GetWellEditor();
    ASSERT_TRUE(editor.GetEnabled());
    struct tagEdit
    {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
    };
    const tagEdit edits[] = {
        {"type",
         [&] {
             // Item 1 of the type list is the standard, as the checks on wells 3 and 4 confirm.
             editor.m_cbType.SetCurSel(1, TRUE, FALSE);
             UiTestKit::Pump();
         },
         [&] {
             EXPECT_EQ(Well(3).GetSampleType(), SAMPLE_TYPE_STANDARD);
             EXPECT_EQ(Well(4).GetSampleType(), SAMPLE_TYPE_STANDARD);
             EXPECT_EQ(Well(5).GetSampleType(), SAMPLE_TYPE_NONE);
         }},
        {"sample ID",
         [&] {
             editor.m_edSampleId.SetText(u"P-9", TRUE, FALSE);
             UiTestKit::Pump();
         },
         [&] { EXPECT_EQ(Well(4).GetSampleID(), CString(u"P-9")); }},
        {"target", [&] { EditCell(0, 3, u"HBV"); },
         [&] {
             EXPECT_EQ(Well(3).GetTargetName(0), CString(u"HBV"));
             EXPECT_TRUE(Well(5).GetTargetName(0).IsEmpty());
         }},
        {"quantity", [&] { EditCell(0, 5, u"1.250"); },
         [&] {
             // The typed "1.250" is kept as two values, the number 1.25 and its three decimals, so
             // that the cell can show the trailing zero again.
             EXPECT_DOUBLE_EQ(Well(4).GetTargetInfo(0)->GetQuantity(), 1.25);
             EXPECT_EQ(Well(4).GetTargetInfo(0)->GetQuanIDPD(), 3);
         }},
        {"selection",
         [&] {
             editor.m_table.SetCellCheck(1, 0, 1, FALSE);
             editor.m_table.NotifyCellChanged(1, 0);
             UiTestKit::Pump();
         },
         [&] { EXPECT_EQ(Well(3).GetSampleChannelSelectState(1), 1); }},
        {"dye", [&] { EditCell(1, 2, u"HEX"); },
         [&] {
             // Wells 0 and 95 are not selected, yet they must change with well 3: a dye belongs to
             // the channel, which the whole plate shares.
             for (int well : {0, 3, 95}) {
                 EXPECT_EQ(Well(well).GetDyeName(1), CString(u"HEX")) << well;
             }
             EXPECT_EQ(document->GetOneChannelDyeName(1), CString(u"HEX")) << "the channel is renamed";
         }},
    };
    for (const tagEdit& e : edits) {
        SCOPED_TRACE(e.name);
        e.edit();
        e.check();
    }

    // Committed at the start of a run, the document takes what the plate holds.
    std::vector<CTubeInfo> wells;
    Page().GetPlate().GetAllTubes(wells);
    EXPECT_EQ(wells[4].GetSampleID(), CString(u"P-9"));
}

TEST_F(CProcSetDlgTest, AWellSelectionShowsInTheEditorAndOpensQuantitiesOnlyForStandards)
{
    CSamBaseInfoEditDlg& editor = Page().GetWellEditor();
    CMySamPalteDlg& plate = Page().GetPlate();
    // Wells of types 2 and 7 open the quantities, alone or mixed, and a single well of type 1 in
    // the selection closes them.
    for (const auto& [well, type] : {std::pair{10, 2}, {11, 7}, {12, 2}, {13, 1}}) {
        // Field 2 takes the type by its displayed name, so the number goes through
        // GetSampleTypeName first.
        plate.SetTubeField(well, 2, GetSampleTypeName(type), 0, FALSE);
    }
    SelectWells({10, 11, 12});
    EXPECT_TRUE(editor.GetQuantityEditable());
    SelectWells({10, 11, 12, 13});
    EXPECT_FALSE(editor.GetQuantityEditable());
    SelectWells({11});
    EXPECT_TRUE(editor.GetQuantityEditable());
    SelectWells({});
    EXPECT_FALSE(editor.GetEnabled());
    // The handler runs once more with nothing selected and must still return 0.
    EXPECT_EQ(Page().OnPlateSelChanged(), 0);
}

TEST_F(CProcSetDlgTest, ASamplePageEditDoesNotBringBackAnOldDye)
{
    // The sample page starts from the experiment's wells, as it does when the experiment loads.
    std::vector<CTubeInfo> loaded;
    Page().GetPlate().GetAllTubes(loaded);
    std::vector<int> every;
    for (int well = 0; well < static_cast<int>(loaded.size()); ++well) {
        every.push_back(well);
    }
    window->GetSamplePage().UpdateWells(every, loaded);
    SelectWells({0});
    // Selecting well 0 is enough, as the dye goes to the whole plate. Well 50 gets it too without
    // being selected.
    EditCell(0, 2, u"SYBR");
    // The sample page edits the sample name of a well that was not selected, and hands the
    // whole record back.
    CTubeInfo fromSamplePage = SamplePageWells().at(50);
    fromSamplePage.SetSampleName(u"patient");
    Page().UpdateWells({50}, {fromSamplePage});
    EXPECT_EQ(Well(50).GetSampleName(), CString(u"patient"));
    EXPECT_EQ(Well(50).GetDyeName(0), CString(u"SYBR"));
}

TEST_F(CProcSetDlgTest, AStopHalfwayKeepsAndHandsOnWhatChanged)
{
    // Well 1 has no second channel: the edit stops there, after well 0 changed.
    CTubeInfo shortWell = Well(1);
    // One channel leaves just index 0, so an edit of row 1 finds nowhere to go in this well.
    shortWell.InitDyeChannel(1);
    Page().UpdateWells({1}, {shortWell});
    // Wells on both sides of the short one: well 0 shows what happened before the stop, well 2
    // that nothing happened after it.
    SelectWells({0, 1, 2});
    tagTargetEdit edit;
    edit.nRow = 1;
    edit.nColumn = CSamBaseInfoEditDlg::COL_TARGET;
    edit.strText = u"RNaseP";
    // Called directly rather than through the table, because the result code is what tells the
    // stop from a finished edit.
    EXPECT_EQ(Page().ApplyChannelTarget(edit), CProcSetDlg::TARGET_NO_CHANNEL);
    EXPECT_EQ(Well(0).GetTargetName(1), CString(u"RNaseP"));
    EXPECT_TRUE(Well(2).GetTargetName(1).IsEmpty());
    // The part that was done must reach the sample page even though the call failed; otherwise the
    // two pages would show different targets for well 0.
    EXPECT_EQ(SamplePageWells().at(0).GetTargetName(1), CString(u"RNaseP"));
}

TEST_F(CProcSetDlgTest, TheChooserFollowsTheLibrarySafely)
{
    // HCV is followed through the whole test. It stands in row 1 now, moves to row 2 when a
    // project is inserted before it, and returns to row 1 when an earlier one is deleted. In each
    // step the library changes first and the page is told afterwards.
    ChooseRow(1);
    struct tagCase
    {
        const char* name;
        int index;
        BOOL added;
        int result;
    };
    // The library has entries 0 to 2 and the chooser two rows at this point. Each refusal has its
    // own code, and the numbers passed are library entries, not rows.
    const tagCase cases[] = {
        {"negative", -1, FALSE, CProcSetDlg::ROW_NEGATIVE},
        {"past the rows", 3, FALSE, CProcSetDlg::ROW_BEYOND_ROWS},
        {"empty entry", 1, FALSE, CProcSetDlg::ROW_NO_PROJECT},
        {"past the library", 2 + 1, TRUE, CProcSetDlg::ROW_BEYOND_ROWS},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Page().UpdateProjectRow(c.index, c.added), c.result);
    }

    // A project saved into the empty entry gets its row; the chosen one stays chosen.
    library->SetAtGrow(1, MakeProject(u"HPV"));
    // Entry 1 now holds a project, so the index that gave ROW_NO_PROJECT above succeeds.
    EXPECT_EQ(Page().UpdateProjectRow(1, TRUE), CProcSetDlg::ROW_DONE);
    CMyLstCtrl& chooser = Page().GetChooser();
    ASSERT_EQ(chooser.GetRowCount(), 3);
    EXPECT_EQ(chooser.GetCellText(1, 2), CString(u"HPV"));
    // The selection follows the project, not the row number: HCV was row 1 and is now row 2.
    EXPECT_EQ(chooser.GetSelectedRows(), std::vector<int>{2});
    EXPECT_EQ(Page().ProjectIndexOfRow(2), 2);
    // With three rows, index 3 passes the check against the rows and fails against the three
    // library entries; with two rows the same index was already beyond the rows.
    EXPECT_EQ(Page().UpdateProjectRow(3, FALSE), CProcSetDlg::ROW_BEYOND_LIBRARY);

    // The chosen project edited and saved is applied again.
    library->GetAt(2)->SetName(u"HCV v2");
    EXPECT_EQ(Page().UpdateProjectRow(2, FALSE), CProcSetDlg::ROW_DONE);
    EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HCV v2"));

    // A project deleted before it: the rows close up and the chosen one keeps its row.
    ASSERT_EQ(library->DeleteItem(0), CReagentItemManager::RIM_OK);
    // The library has closed up already, so HCV is entry 1 and its number column must change from
    // "3" to "2".
    EXPECT_EQ(Page().RemoveProjectRow(0), CProcSetDlg::ROW_DONE);
    ASSERT_EQ(chooser.GetRowCount(), 2);
    EXPECT_EQ(chooser.GetCellText(1, 2), CString(u"HCV v2"));
    EXPECT_EQ(chooser.GetCellText(1, 1), CString(u"2"));
    EXPECT_EQ(chooser.GetSelectedRows(), std::vector<int>{1});
    // Two rows are left, so 2 is the first index that cannot be removed.
    EXPECT_EQ(Page().RemoveProjectRow(2), CProcSetDlg::ROW_BEYOND_ROWS);
}

TEST_F(CProcSetDlgTest, ARunningExperimentIsLockedAndKeepsItsProject)
{
    ChooseRow(0);
    // The result is 0 when the mode changes and 1 when the page is in that mode already.
    EXPECT_EQ(Page().SetEditMode(2), 0);
    EXPECT_EQ(Page().SetEditMode(2), 1);
    EXPECT_FALSE(Page().GetChooser().m_bEditable);
    EXPECT_FALSE(Page().GetProtocolView().m_bEditable);
    EXPECT_EQ(Page().deleteButton.state, BUTTON_DISABLED);
    EXPECT_FALSE(Page().insertSegmentButton.IsWindowEnabled());
    EXPECT_EQ(Page().GetBaseInfoPane().m_edName.state, CMyNewEdit::kDisabled);

    // Neither a new choice nor a saved project changes the running experiment.
    Page().GetChooser().SetSelectedRows({1});
    Page().OnChooserItemChosen();
    EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HBV"));
    library->GetAt(0)->SetName(u"HBV v2");
    // HBV is selected again so that the update concerns the chosen project, the case in which an
    // editable page applies it anew. Here the row update succeeds and the document keeps its old
    // name, so the document's project is separate from the library's.
    Page().SelectChooserRow(0);
    EXPECT_EQ(Page().UpdateProjectRow(0, FALSE), CProcSetDlg::ROW_DONE);
    EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HBV"));

    EXPECT_EQ(Page().SetEditMode(3), 0);
    EXPECT_TRUE(Page().GetChooser().m_bEditable) << "a finished run opens the page again";
    EXPECT_TRUE(Page().GetProtocolView().m_bEditable);
    EXPECT_TRUE(Page().insertSegmentButton.IsWindowEnabled());
}

} // namespace

TEST_F(CProcSetDlgTest, TheChooserOffersSavedProjectsAndAsksBeforeReplacingEdits)
{
    // A project the library page made but did not save yet never becomes a row, not even when
    // the rows are refilled after another project was saved.
    library->SetAtGrow(3, library->NewOneItem());
    EXPECT_EQ(Page().UpdateProjectRow(2, FALSE), CProcSetDlg::ROW_DONE);
    CMyLstCtrl& chooser = Page().GetChooser();
    ASSERT_EQ(chooser.GetRowCount(), 2);
    EXPECT_EQ(Page().FillProjectRows(), 0);
    EXPECT_EQ(chooser.GetRowCount(), 2);

    // Nothing edited: a project applies without a question.
    std::vector<CString> asked;
    auto answer = [&asked](int result) {
        // Prepares the answer to one message and records its text. It must be called before the
        // click, since the question comes up while the click is handled.
        AnswerTips(1, result, [&asked](const CString& text) { asked.push_back(text); });
    };
    ChooseRow(0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HBV"));

    const struct
    {
        const char* edit;
        std::function<void()> change;
    } edits[] = {
        {"protocol", [&] { Page().SetProtocol(OneSegmentProtocol(41)); }},
        {"target",
         [&] {
             SelectWells({5});
             EditCell(0, 3, u"HPV16");
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        // The round before ended with HCV applied, so each round goes back to HBV without edits;
        // otherwise the second edit would not be tested on its own.
        Page().SelectChooserRow(0);
        ApplyAgain();
        e.change();
        const CString edited = Key();
        // Kept: the edits stay and the row applied before stays chosen.
        answer(IDCANCEL);
        ChooseRow(1);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], CLanguageInfo::GetInstance()->GetText(CProcSetDlg::kTextReplaceEdits));
        EXPECT_EQ(Key(), edited);
        EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HBV"));
        // The click landed on row 1, so the selection has to be put back to the project that is
        // still applied.
        EXPECT_EQ(chooser.GetSelectedRows(), std::vector<int>{0});
        // Replaced when the user agrees.
        answer(IDYES);
        ChooseRow(1);
        // The edits survived the refusal, so the second click asks again: two questions in this
        // round.
        EXPECT_EQ(asked.size(), 2u);
        EXPECT_EQ(document->m_pReagentItem->GetName(), CString(u"HCV"));
        EXPECT_EQ(Page().GetProtocol().GetAt(0)->m_nCycleNum, 33);
        // The next round expects its first question at index 0 and a count of 1.
        asked.clear();
    }
}

TEST_F(CProcSetDlgTest, ADocumentWithoutAProtocolShowsNone)
{
    ASSERT_GT(Page().GetProtocol().GetCount(), 0) << "a new experiment starts with the default program";
    CExperimentData fresh;
    // A document that was never saved or opened leaves the protocol on the page as it is; the
    // opened file further down replaces it.
    Page().LoadExperiment(&fresh);
    EXPECT_GT(Page().GetProtocol().GetCount(), 0) << "another new experiment keeps it";

    const CString path = CString::FromUtf8((libraryFolder.Path() / "bare.qstd").string());
    ASSERT_EQ(CExperimentData().SaveFile(path, CExperimentData::FILE_KIND_DATA), CExperimentData::FILE_OK);
    CExperimentData bare;
    ASSERT_EQ(bare.OpenFile(path, 0), CExperimentData::FILE_OK);
    // A precondition for the last check: with a segment in the file, an empty protocol on the page
    // would be wrong.
    ASSERT_EQ(bare.GetSegmentCount(), 0);
    Page().LoadExperiment(&bare);
    EXPECT_EQ(Page().GetProtocol().GetCount(), 0) << "a saved file without a protocol shows none";
}

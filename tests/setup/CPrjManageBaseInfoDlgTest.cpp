/*
 * Drives the project editor as a child window of a small recording host and checks how its tables,
 * base-information pane and protocol view work together. A test changes a project, loads it with
 * LoadFromItem, edits cells or sends commands, and then reads the tables or saves into another
 * item. Changes made directly to the project show up after another load, so tests that prepare
 * special values load again. Channel edits take two steps, the cell text and then the grid's
 * notice, because the notice makes the editor copy dyes and targets into its other tables.
 */
#include "setup/CPrjManageBaseInfoDlg.h"

#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/language/CLanguageInfo.h"
#include "tests/setup/ProjectLibrarySupport.h"

#include <string>

namespace {

using Editor = CPrjManageBaseInfoDlg;

// Stands for the library page: keeps the dye changes the editor reports.
class CDyeChangeRecorder : public CDialogEx
{
public:
    CDyeChangeRecorder() : CDialogEx(129) {}
    Editor* editor = nullptr;
    std::vector<std::pair<int, CString>> changes;

protected:
    // The message itself is not unpacked: the channel and the dye name are fetched from the editor
    // while the notice is being handled. The editor pointer must therefore be set before a dye can
    // change.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == Editor::WM_DYE_NAME_CHANGED) {
            changes.emplace_back(editor->GetChangedDyeChannel(), editor->GetChangedDyeName());
            return 0;
        }
        return CDialogEx::WindowProc(message, wParam, lParam);
    }
};

class CPrjManageBaseInfoDlgTest : public ProjectLibraryTest
{
protected:
    CDyeChangeRecorder host;
    // Declared after host, so the editor object is destroyed before the window object that served
    // as its parent.
    Editor editor;
    CReagentItem project;

    // The base class prepares the library surroundings first. The host must exist before the
    // editor is created as its child, and the host learns the editor's address before the first
    // load, so a notice sent from then on can be answered.
    void SetUp() override
    {
        ProjectLibraryTest::SetUp();
        ASSERT_TRUE(host.Create(129, nullptr));
        host.MoveWindow(CRect(0, 0, 1600, 900));
        host.editor = &editor;
        ASSERT_TRUE(editor.Create(Editor::kTemplate, &host));
        editor.MoveWindow(CRect(0, 0, 1560, 832));
        project = MakeProject(u"HBV");
        editor.LoadFromItem(&project);
        UiTestKit::Pump();
    }

    // Undoes SetUp in reverse: the child window, its parent, then the base class.
    void TearDown() override
    {
        editor.DestroyWindow();
        host.DestroyWindow();
        ProjectLibraryTest::TearDown();
    }

    // What the user's edit of a channel cell does: the text, then the grid's notice.
    void EditChannelCell(int row, int channel, const CString& text)
    {
        // Turns a channel index into a table column. The first channel column is 2, so channel 2
        // is found in column 4.
        const int col = channel + Editor::kFirstChannelColumn;
        editor.GetChannelList().SetCellText(text, row, col, FALSE);
        editor.GetChannelList().NotifyCellChanged(row, col);
        UiTestKit::Pump();
    }

    CString Amplify(int row, int col) { return editor.GetAmplifyList().GetCellText(row, col); }
    CString Melt(int row, int col) { return editor.GetMeltList().GetCellText(row, col); }
};

TEST_F(CPrjManageBaseInfoDlgTest, ChannelTableShowsEachChannelAsAColumn)
{
    CMyLstCtrl& channels = editor.GetChannelList();
    // Two leading columns come before one column for each of the six channels.
    ASSERT_EQ(channels.GetColumnCount(), 2 + 6);
    ASSERT_EQ(channels.GetRowCount(), Editor::CHANNEL_ROW_COUNT);
    EXPECT_EQ(channels.GetColumnTitle(2), u"1");
    EXPECT_EQ(channels.GetCellText(Editor::CHANNEL_ROW_WAVELENGTHS, 2), u"470-520");
    EXPECT_EQ(channels.GetCellText(Editor::CHANNEL_ROW_DYE, 4), u"VIC");
    EXPECT_EQ(channels.GetCellText(Editor::CHANNEL_ROW_DYE, 1), TextOf(107));
    // Starts at 0 so that the 1 expected below must have been written by GetCellCheck.
    int checked = 0;
    EXPECT_EQ(channels.GetCellCheck(Editor::CHANNEL_ROW_ENABLED, 2, checked), CMyLstCtrl::kDone);
    EXPECT_EQ(checked, 1);
    // The third channel offers its four dyes; the sixth none, and its dye cannot be edited.
    const tagCellInfo* third = channels.GetCell(Editor::CHANNEL_ROW_DYE, 4);
    ASSERT_EQ(third->items.GetCount(), 4);
    EXPECT_EQ(*third->items.GetAt(2), u"HEX");
    const tagCellInfo* sixth = channels.GetCell(Editor::CHANNEL_ROW_DYE, 7);
    EXPECT_EQ(sixth->bComboCell, 0);
    EXPECT_EQ(sixth->bTextEditable, 0);
    // Having no dyes to offer locks the dye cell alone; the target of the same channel can still
    // be typed.
    EXPECT_EQ(channels.GetCell(Editor::CHANNEL_ROW_TARGET, 7)->bTextEditable, 1);
    EXPECT_EQ(channels.GetColumn(7)->bNotifyChange, 1);
}

TEST_F(CPrjManageBaseInfoDlgTest, ChosenDyeReachesTheOtherTablesAndThePage)
{
    // The added row gets index 6, after the six channel rows. It is there before the dye changes,
    // so the test also covers the dye choices of a row that belongs to no channel.
    editor.SendMessage(WM_COMMAND, Editor::kAddTargetId, 0);
    EditChannelCell(Editor::CHANNEL_ROW_DYE, 2, u"HEX");
    EXPECT_EQ(Amplify(2, Editor::AMP_DYE), u"HEX");
    EXPECT_EQ(Melt(2, Editor::MELT_DYE), u"HEX");
    CMyLstCtrl& crosstalk = editor.GetCrosstalkList();
    // Column 0 of the crosstalk table names the dyes, so channel 2 is row 2 but column 3. A
    // renamed dye has to appear in both places.
    EXPECT_EQ(crosstalk.GetCellText(2, 0), u"HEX");
    EXPECT_EQ(crosstalk.GetColumnTitle(3), u"HEX");
    const tagCellInfo* extraDye = editor.GetAmplifyList().GetCell(6, Editor::AMP_DYE);
    ASSERT_EQ(extraDye->items.GetCount(), 6);
    EXPECT_EQ(*extraDye->items.GetAt(2), u"HEX");
    // One edit gives exactly one report, although the new name went into several tables.
    ASSERT_EQ(host.changes.size(), 1U);
    EXPECT_EQ(host.changes[0].first, 2);
    EXPECT_EQ(host.changes[0].second, u"HEX");

    // A target goes into the channel's rows; the copy is one-way.
    EditChannelCell(Editor::CHANNEL_ROW_TARGET, 0, u"HBV");
    EXPECT_EQ(Amplify(0, Editor::AMP_TARGET), u"HBV");
    EXPECT_EQ(Melt(0, Editor::MELT_TARGET), u"HBV");
    editor.GetAmplifyList().SetCellText(u"Other", 0, Editor::AMP_TARGET, FALSE);
    EXPECT_EQ(editor.GetChannelList().GetCellText(Editor::CHANNEL_ROW_TARGET, 2), u"HBV");
}

TEST_F(CPrjManageBaseInfoDlgTest, ChannelEditsOfAProjectWithFewerRowsTouchNothingMissing)
{
    // Leaves two amplification rows, one melting row and no crosstalk matrix while the channel
    // table keeps its columns. Channels 5 and 4, edited below, then have no row in the other
    // tables, and the edits must neither fail nor add one.
    project.m_pAnalysisPara->SetAmplifyParaCount(2);
    project.m_pAnalysisPara->SetMeltCurveParaCount(1);
    project.SetCrossTalk(nullptr, 0);
    editor.LoadFromItem(&project);
    EditChannelCell(Editor::CHANNEL_ROW_TARGET, 5, u"Late");
    EditChannelCell(Editor::CHANNEL_ROW_DYE, 4, u"Texas Red");
    EXPECT_EQ(editor.GetAmplifyList().GetRowCount(), 2);
    EXPECT_EQ(editor.GetMeltList().GetRowCount(), 1);
    EXPECT_EQ(editor.GetCrosstalkList().GetColumnCount(), 0);
    // The notice for a column the table no longer has is ignored.
    editor.SendMessage(CMyLstCtrl::kCellChanged, Editor::CHANNEL_ROW_DYE, 40);
}

TEST_F(CPrjManageBaseInfoDlgTest, AmplificationRowsRoundTripWithTheirRules)
{
    // Points into the project itself, so these assignments change what the next load shows. Index
    // 1 is the second channel, given a manual baseline from 5 to 22 and threshold mode 0.
    tagAnaAmplifyPara* row = project.m_pAnalysisPara->GetAmplifyParaBy(1);
    row->bAutoBaseline = 0;
    row->nBaselineStart = 5;
    row->nBaselineEnd = 22;
    row->nThresholdMode = 0;
    row->dNormThreshold = 0.25;
    row->dCutOff = 42.5;
    // Mode 2 goes in here and is expected back as mode 1 after saving, while row 1 keeps its mode
    // 0.
    project.m_pAnalysisPara->GetAmplifyParaBy(2)->nThresholdMode = 2;
    editor.LoadFromItem(&project);
    CMyLstCtrl& table = editor.GetAmplifyList();
    EXPECT_EQ(Amplify(1, Editor::AMP_BASELINE_START), u"5");
    EXPECT_EQ(Amplify(1, Editor::AMP_RN_THRESHOLD), u"0.25");
    // Automatic baseline locks its range; automatic threshold locks the manual values.
    EXPECT_EQ(table.GetCell(0, Editor::AMP_BASELINE_START)->bReadOnly, 1);
    EXPECT_EQ(table.GetCell(1, Editor::AMP_BASELINE_START)->bReadOnly, 0);
    EXPECT_EQ(table.GetCell(1, Editor::AMP_RN_THRESHOLD)->bReadOnly, 1);
    EXPECT_EQ(table.GetCell(0, Editor::AMP_RN_THRESHOLD)->bReadOnly, 0);
    // Text that is not a number is refused before saving, and never stored as its prefix.
    table.SetCellText(u"12abc", 1, Editor::AMP_BASELINE_END, FALSE);
    // The message counts rows from one, so the bad cell in row index 1 is reported as row 2. It
    // also quotes the typed text and names the permitted range.
    EXPECT_EQ(editor.FirstRefusedNumber(&project).ToUtf8(),
              "Row 2, Baseline end: \"12abc\" is not a whole number from 1 to 100.");
    table.SetCellText(u"12", 1, Editor::AMP_BASELINE_END, FALSE);
    // Exponent notation is a valid number here: 1e1 passes the check and is saved as a cut-off of
    // 10.
    table.SetCellText(u"1e1", 0, Editor::AMP_CUT_OFF, FALSE);
    EXPECT_EQ(editor.FirstRefusedNumber(&project), CString());

    CDataAnalysisPara saved;
    ASSERT_EQ(editor.SaveAmplifyRows(&saved), Editor::kDone);
    ASSERT_EQ(saved.GetAmplifyParaCount(), 6);
    const tagAnaAmplifyPara* back = saved.GetAmplifyParaBy(1);
    EXPECT_EQ(back->strDye, u"Cy5");
    EXPECT_EQ(back->bAutoBaseline, 0);
    EXPECT_EQ(back->nBaselineEnd, 12);
    EXPECT_DOUBLE_EQ(back->dNormThreshold, 0.25);
    EXPECT_DOUBLE_EQ(saved.GetAmplifyParaBy(0)->dCutOff, 10.0);
    EXPECT_EQ(back->nThresholdMode, 0);
    EXPECT_DOUBLE_EQ(back->dCutOff, 42.5);
    // A manual threshold is written back as mode 1, whichever view it came from.
    EXPECT_EQ(saved.GetAmplifyParaBy(2)->nThresholdMode, 1);
    EXPECT_EQ(editor.SaveAmplifyRows(nullptr), Editor::kNoParameters);
}

TEST_F(CPrjManageBaseInfoDlgTest, TargetRowsAreAddedDeletedAndChecked)
{
    CMyLstCtrl& table = editor.GetAmplifyList();
    editor.SendMessage(WM_COMMAND, Editor::kAddTargetId, 0);
    ASSERT_EQ(table.GetRowCount(), 7);
    EXPECT_EQ(Amplify(6, Editor::AMP_NUMBER), u"7");
    EXPECT_EQ(Amplify(6, Editor::AMP_BASELINE_END), u"15");
    EXPECT_EQ(Amplify(6, Editor::AMP_LIMIT), u"7.00");
    // A new row starts without a dye, and CheckTargets reports that before the user has filled it
    // in.
    EXPECT_EQ(editor.CheckTargets(), Editor::kRowWithoutDye);

    struct tagCase
    {
        const char16_t* dye;
        const char16_t* target;
        int expected;
    };
    // The channel rows still have empty targets. An extra FAM row with an empty target repeats the
    // pair of dye and target in the FAM channel row, while FAM with IC is a new pair.
    const tagCase cases[] = {
        {u"FAM", u"", Editor::kTargetTwice}, // same dye, both targets empty
        {u"FAM", u"IC", Editor::kTargetsOk}, // another target of the same dye
        {u"Cy5", u"", Editor::kTargetTwice},
    };
    for (const tagCase& c : cases) {
        table.SetCellText(c.dye, 6, Editor::AMP_DYE, FALSE);
        table.SetCellText(c.target, 6, Editor::AMP_TARGET, FALSE);
        EXPECT_EQ(editor.CheckTargets(), c.expected) << std::string(CString(c.dye).ToUtf8());
    }
    editor.SendMessage(WM_COMMAND, Editor::kAddTargetId, 0);
    table.SetCellText(u"FAM", 7, Editor::AMP_DYE, FALSE);
    table.SetCellText(u"ic", 7, Editor::AMP_TARGET, FALSE);
    table.SetCellText(u"IC", 6, Editor::AMP_TARGET, FALSE);
    // The last case left Cy5 in row 6. Without FAM here the two extra rows would differ in their
    // dye, and the comparison of ic with IC would prove nothing.
    table.SetCellText(u"FAM", 6, Editor::AMP_DYE, FALSE);
    EXPECT_EQ(editor.CheckTargets(), Editor::kTargetsOk) << "targets differing in case differ";

    // Only an extra row can be deleted.
    table.SetSelectedRows({0});
    // Setting the selection from code is followed by the click message, on which the editor
    // decides whether the delete button is enabled.
    editor.SendMessage(CMyLstCtrl::kRowClicked, 0, 0);
    EXPECT_FALSE(editor.GetDeleteTargetButton().IsWindowEnabled());
    table.SetSelectedRows({6});
    editor.SendMessage(CMyLstCtrl::kRowClicked, 0, 0);
    EXPECT_TRUE(editor.GetDeleteTargetButton().IsWindowEnabled());
    editor.SendMessage(WM_COMMAND, Editor::kDeleteTargetId, 0);
    // Of eight rows seven remain. The row with target ic moves from index 7 to 6, and its shown
    // number changes from 8 to 7.
    ASSERT_EQ(table.GetRowCount(), 7);
    EXPECT_EQ(Amplify(6, Editor::AMP_NUMBER), u"7");
    EXPECT_EQ(Amplify(6, Editor::AMP_TARGET), u"ic");
    EXPECT_FALSE(editor.GetDeleteTargetButton().IsWindowEnabled());
}

TEST_F(CPrjManageBaseInfoDlgTest, CrosstalkIsWrittenOnlyIntoAMatrixOfItsSize)
{
    // A six by six matrix stored row by row, so element 1 is row 0, channel 1. The table shows it
    // in column 2 because column 0 holds the dye names.
    std::vector<double> values(36, 0.0);
    values[1] = 0.125;
    project.SetCrossTalk(values.data(), 6);
    editor.LoadFromItem(&project);
    CMyLstCtrl& table = editor.GetCrosstalkList();
    EXPECT_EQ(table.GetCellText(0, 2), u"0.125");
    // Row 3, column 4 is channel 3 against itself. Such diagonal cells are locked.
    EXPECT_EQ(table.GetCell(3, 4)->bReadOnly, 1);
    // Column 1 stands for channel 0, so this value is read back below as GetCrossTalk(5, 0).
    table.SetCellText(u"0.5", 5, 1, FALSE);

    // The value 7 marks the buffer: if the refused save had written even one element, the
    // comparison below would show it.
    std::vector<double> small(4, 7.0);
    EXPECT_EQ(editor.SaveCrosstalk(small.data(), 2), Editor::kDimensionDiffers);
    EXPECT_EQ(small, std::vector<double>(4, 7.0));
    EXPECT_EQ(editor.SaveCrosstalk(nullptr, 6), Editor::kNothingToSave);
    CReagentItem saved = project;
    editor.SaveToItem(&saved);
    EXPECT_DOUBLE_EQ(saved.GetCrossTalk(5, 0), 0.5);
    EXPECT_DOUBLE_EQ(saved.GetCrossTalk(0, 1), 0.125);

    // A smaller matrix than the table: the project keeps its values.
    CReagentItem other = MakeProject(u"Two");
    const double two[4] = {0.0, 0.3, 0.3, 0.0};
    other.SetCrossTalk(two, 2);
    editor.SaveToItem(&other);
    EXPECT_DOUBLE_EQ(other.GetCrossTalk(0, 1), 0.3);

    struct tagCase
    {
        int channel;
        int expected;
    };
    // With six channels the valid indexes run from 0 to 5. The cases take the value just below,
    // the value just above and the last valid one.
    for (const tagCase& c : {tagCase{-1, Editor::kRenameNegative}, tagCase{6, Editor::kRenameBeyond},
                             tagCase{5, Editor::kDone}}) {
        EXPECT_EQ(editor.RenameCrosstalkChannel(c.channel, u"X"), c.expected) << c.channel;
    }
    const CLinkList<CString> none;
    // A dimension of zero is refused and leaves the table without rows, which is why the rename
    // that follows gets a different answer from the one for an index out of range.
    EXPECT_EQ(editor.SetupCrosstalk(0, none), Editor::kNoDimension);
    EXPECT_EQ(editor.RenameCrosstalkChannel(0, u"X"), Editor::kRenameNoRows);
    // One channel without a dye name: the column title falls back to the channel's number, and the
    // single cell is on the diagonal and therefore locked.
    ASSERT_EQ(editor.SetupCrosstalk(1, none), Editor::kDone);
    EXPECT_EQ(table.GetColumnTitle(1), u"1");
    EXPECT_EQ(table.GetCell(0, 1)->bReadOnly, 1);
}

TEST_F(CPrjManageBaseInfoDlgTest, WholeProjectRoundTripsThroughTheEditor)
{
    project.m_nType = 2;
    project.m_nReactionVolume = 25;
    CLinkList<CSegItemInfo> protocol;
    CSegItemInfo segment;
    segment.m_lnkStep.AddTail(CStepItemInfo());
    protocol.AddTail(segment);
    protocol.AddTail(segment);
    project.SetSegment(protocol);
    editor.LoadFromItem(&project);
    EditChannelCell(Editor::CHANNEL_ROW_TARGET, 1, u"HCV");
    CMyLstCtrl& channels = editor.GetChannelList();
    // Column 3 is channel 1, the same channel that has just received the target HCV, so both
    // changes are looked for in one channel of the saved item.
    channels.SetCellCheck(Editor::CHANNEL_ROW_ENABLED, 3, 0, FALSE);
    editor.GetMeltList().SetCellText(u"65.5", 0, Editor::MELT_MIN_TEMP, FALSE);

    CReagentItem saved;
    // The item being saved into starts as a copy of the project, so SaveToItem meets existing rows
    // and a matrix of the matching size.
    saved.CopyFrom(&project);
    editor.SaveToItem(&saved);
    EXPECT_EQ(saved.GetName(), u"HBV");
    EXPECT_EQ(saved.m_nType, 2);
    EXPECT_EQ(saved.m_nReactionVolume, 25);
    EXPECT_EQ(saved.m_lnkSegment.GetCount(), 2);
    EXPECT_EQ(saved.GetChannelTargetBy(1)->GetTargetName(0), u"HCV");
    EXPECT_EQ(saved.GetChannelTargetBy(1)->m_bSelected, 0);
    EXPECT_EQ(saved.m_pAnalysisPara->GetAmplifyParaBy(1)->strTarget, u"HCV");
    EXPECT_DOUBLE_EQ(saved.m_pAnalysisPara->GetMeltCurveParaBy(0)->dMinTemp, 65.5);
}

TEST_F(CPrjManageBaseInfoDlgTest, ProtocolCommandsWorkAndTellWhatIsMissing)
{
    CMySegDlg& view = editor.GetProtocolView();
    ASSERT_EQ(view.Segments().GetCount(), 0);
    // Two tips are expected, one for each command. With an empty protocol both commands give text
    // 240.
    AnswerTips(2);
    editor.SendMessage(WM_COMMAND, Editor::kEditStepId, 0);
    editor.SendMessage(WM_COMMAND, Editor::kEditSegmentId, 0);
    EXPECT_EQ(tips, (std::vector<CString>{TextOf(240), TextOf(240)}));
    tips.clear();

    for (int i = 0; i < 3; ++i) {
        editor.SendMessage(WM_COMMAND, Editor::kSegmentAppendId, 0);
    }
    ASSERT_EQ(view.Segments().GetCount(), 3);
    ASSERT_EQ(view.SelectStepAt(0, 0), CMySegDlg::SELECT_DONE);
    editor.SendMessage(WM_COMMAND, Editor::kSegmentBeforeId, 0);
    ASSERT_EQ(view.Segments().GetCount(), 4);
    // After the insertion the last of the four segments carries the number 4, so names follow the
    // position in the protocol.
    EXPECT_EQ(view.Segments().GetAt(3)->m_strSegName, TextOf(57) + u"4");
    // The protocol now has segments but none is selected, and the editor answers with text 241
    // instead of 240.
    view.ClearSelection();
    AnswerTips(1);
    editor.SendMessage(WM_COMMAND, Editor::kEditStepId, 0);
    EXPECT_EQ(tips, std::vector<CString>{TextOf(241)});
}

TEST_F(CPrjManageBaseInfoDlgTest, ReadOnlyStateLocksTablesButNotTheProtocol)
{
    editor.SetEditable(FALSE);
    EXPECT_EQ(editor.GetEditable(), 0);
    // Mouse input is switched off table by table, so each of the four is checked on its own.
    for (CMyLstCtrl* table : {&editor.GetChannelList(), &editor.GetAmplifyList(), &editor.GetMeltList(),
                              &editor.GetCrosstalkList()}) {
        EXPECT_EQ(table->m_bMouseInput, 0);
    }
    EXPECT_EQ(editor.GetBaseInfo().m_edName.enabled, 0);
    editor.SendMessage(WM_COMMAND, Editor::kSegmentAppendId, 0);
    EXPECT_EQ(editor.GetProtocolView().Segments().GetCount(), 1);
}

TEST_F(CPrjManageBaseInfoDlgTest, TypeWithoutAnEntryIsKeptUnlessTheUserPicksOne)
{
    CReagentItem allele = MakeProject(u"Allele");
    allele.m_nType = 4;
    editor.LoadFromItem(&project);
    // The project loaded just before has a listed type, so the box has something to show. Loading
    // type 4 over it must not leave that earlier entry behind as the value to save.
    editor.LoadFromItem(&allele);
    CReagentItem saved;
    saved.CopyFrom(&allele);
    editor.SaveToItem(&saved);
    EXPECT_EQ(saved.m_nType, 4) << "the type the box showed before must not replace it";
    editor.GetBaseInfo().m_cbType.SetText(TextOf(219));
    UiTestKit::Pump();
    editor.SaveToItem(&saved);
    EXPECT_EQ(saved.m_nType, 1);
}

} // namespace

// A language switch renames the protocol view's base names and its gradient panel's labels too.
TEST_F(CPrjManageBaseInfoDlgTest, LanguageSwitchRelabelsTheProtocolView)
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    // The language in use is remembered and set again at the end, because the instance is shared
    // with other tests.
    const int before = language->GetLanguage();
    language->SetLanguage(CLanguageInfo::kChinese);
    editor.RefreshLanguage();
    const CMySegDlg& view = editor.GetProtocolView();
    EXPECT_EQ(view.m_strSegBaseName, language->GetText(57));
    EXPECT_EQ(view.m_strGradHeading, language->GetText(449));
    EXPECT_EQ(view.m_strGradColumn, language->GetText(450));
    EXPECT_EQ(view.m_strGradSpan, language->GetText(451));
    // Shows that the Chinese and English texts differ; otherwise the comparisons above could pass
    // with labels that were never changed.
    EXPECT_NE(view.m_strGradSpan, language->GetText(451, CLanguageInfo::kEnglish));
    language->SetLanguage(before);
}

/*
 * Runs the whole project page, with list, editor and buttons, against a project library kept in a
 * temporary user folder. Tests act through helpers that put text into the fields and send the same
 * messages as a user's action, then compare the library, the list and the recorded tips. Answers
 * to tips and file dialogs are set up before the command that opens them, since the command waits
 * for its answer. Persistence is proved by destroying the library instance and fetching it again,
 * which reads the file anew. The last tests render the page and measure its layout.
 */
#include "setup/CPrjManageDlg.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "platform/CImage.h"
#include "tests/setup/ProjectLibrarySupport.h"
#include "tests/support-ui/ScreenCaseScope.h"

#include <fstream>
#include <string>

namespace {

using Editor = CPrjManageBaseInfoDlg;

class CPrjManageDlgTest : public ProjectLibraryTest
{
protected:
    CDialogEx host{129};
    std::unique_ptr<CPrjManageDlg> page;
    // Not owned here. The pointer is stale once DestroyInstance has run, until OpenPage fetches
    // the library again.
    CReagentItemManager* library = nullptr;

    void SetUp() override
    {
        ProjectLibraryTest::SetUp();
        ASSERT_TRUE(host.Create(129, nullptr));
        host.MoveWindow(CRect(0, 0, 1920, 965));
    }

    void TearDown() override
    {
        if (page) {
            page->DestroyWindow();
        }
        host.DestroyWindow();
        ProjectLibraryTest::TearDown();
    }

    // Fetches the library before the page is built and can be called again to imitate a restart.
    // The caller destroys the old page's window first, because the assignment below replaces the
    // old page object.
    void OpenPage()
    {
        library = Library();
        page = std::make_unique<CPrjManageDlg>(nullptr);
        ASSERT_TRUE(page->Create(129, &host));
        page->MoveWindow(CRect(0, 0, 1920, 965));
        UiTestKit::Pump();
    }

    Editor& TheEditor() { return page->GetEditor(); }
    CPrjBaseInfoDlg& Pane() { return TheEditor().GetBaseInfo(); }
    CMyLstCtrl& List() { return page->GetProjectList(); }

    // What the user's typing in the pane's fields does.
    void TypeName(const CString& name)
    {
        // The text is set first and the edit notice is sent separately, carrying the name field's
        // tag. TypeVolume sends no such notice, yet Save still sees the typed volume.
        Pane().m_edName.SetText(name, FALSE, TRUE);
        Pane().SendMessage(CMyNewEdit::kTextEdited, CPrjBaseInfoDlg::kNameTag, 0);
        UiTestKit::Pump();
    }
    void TypeVolume(const CString& volume) { Pane().m_edVolume.SetText(volume, FALSE, TRUE); }
    void TypeTarget(int channel, const CString& target)
    {
        const int col = channel + Editor::kFirstChannelColumn;
        TheEditor().GetChannelList().SetCellText(target, Editor::CHANNEL_ROW_TARGET, col, FALSE);
        TheEditor().GetChannelList().NotifyCellChanged(Editor::CHANNEL_ROW_TARGET, col);
        UiTestKit::Pump();
    }
    void AppendSegment() { TheEditor().SendMessage(WM_COMMAND, Editor::kSegmentAppendId, 0); }

    void Command(UINT id)
    {
        page->SendMessage(WM_COMMAND, id, 0);
        UiTestKit::Pump();
    }

    // A new project filled in so that Save accepts it.
    void NewValidProject(const CString& name)
    {
        // New comes first, since it supplies the project that the following edits go into. The
        // name, a volume of 25 and one segment are just what the save checks ask for when no extra
        // target row exists.
        Command(CPrjManageDlg::kNewId);
        TypeName(name);
        TypeVolume(u"25");
        AppendSegment();
    }
};

TEST_F(CPrjManageDlgTest, ProjectIsCreatedSavedReopenedAndDeleted)
{
    OpenPage();
    EXPECT_EQ(List().GetRowCount(), 0);
    EXPECT_EQ(TheEditor().GetEditable(), 0) << "an empty library leaves the editor read-only";
    NewValidProject(u"Hepatitis");
    ASSERT_EQ(library->GetCount(), 1);
    EXPECT_EQ(TheEditor().GetEditable(), 1);
    EXPECT_EQ(List().GetCellText(0, CPrjManageDlg::COL_NAME), u"Hepatitis");
    const CString targets[3] = {u"HBV", u"HCV", u"HDV"};
    for (int i = 0; i < 3; ++i) {
        TypeTarget(i, targets[i]);
    }
    Command(CPrjManageDlg::kSaveId);
    EXPECT_TRUE(tips.empty());
    // The new flag falls to 0 once the save has succeeded; the tests below use it to tell a saved
    // project from a refused one.
    EXPECT_EQ(library->GetBeNewPrj(0), 0);

    // At the next start the library file gives the project back.
    page->DestroyWindow();
    // Without this the next Library call would hand back the instance still in memory, and the
    // file would go untested.
    CReagentItemManager::DestroyInstance();
    OpenPage();
    ASSERT_EQ(library->GetCount(), 1);
    const CReagentItem* read = library->GetAt(0);
    EXPECT_EQ(read->GetName(), u"Hepatitis");
    EXPECT_EQ(read->m_nReactionVolume, 25);
    EXPECT_EQ(read->m_lnkSegment.GetCount(), 1);
    // A target is stored twice, with its channel and with the amplification row of the same index,
    // and both must survive the file.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read->GetChannelTargetBy(i)->GetTargetName(0), targets[i]);
        EXPECT_EQ(read->m_pAnalysisPara->GetAmplifyParaBy(i)->strTarget, targets[i]);
    }
    EXPECT_EQ(List().GetCellText(0, CPrjManageDlg::COL_NAME), u"Hepatitis");
    EXPECT_EQ(Pane().m_edName.GetText(), u"Hepatitis");

    AnswerTips(1, IDNO);
    Command(CPrjManageDlg::kDeleteId);
    EXPECT_EQ(library->GetCount(), 1) << "only Yes deletes";
    AnswerTips(1, IDYES);
    Command(CPrjManageDlg::kDeleteId);
    // The tips were not cleared between the two attempts, so the question appears once for No and
    // once for Yes.
    EXPECT_EQ(tips, (std::vector<CString>{TextOf(208), TextOf(208)}));
    EXPECT_EQ(library->GetCount(), 0);
    EXPECT_EQ(List().GetRowCount(), 0);
    EXPECT_EQ(TheEditor().GetEditable(), 0);
    EXPECT_EQ(Pane().m_edName.GetText(), u"");
    // Fetching the library again shows that the deletion reached the file and not just the list in
    // memory.
    CReagentItemManager::DestroyInstance();
    EXPECT_EQ(Library()->GetCount(), 0);
}

TEST_F(CPrjManageDlgTest, SaveChecksRunInOrderAndStopAtTheFirstFailure)
{
    OpenPage();
    CString volumeRange;
    // The range message is a pattern, filled in here with the limits 10 and 50 so that the
    // complete shown text can be compared.
    volumeRange.Format(TextOf(278), 10, 50);
    struct tagCase
    {
        const char16_t* name;
        const char16_t* volume;
        bool segment;
        const char16_t* extraDye; // null: no extra target row
        int expected;             // text id, 0 when saved
    };
    // Each expected id is the first check that fails. The first case lacks a name, a valid volume
    // and a segment, yet gives just the name text 277. The volumes 9 and 51 are refused while 10
    // and 50 pass. 2.5e1 is read as 25, so that case gets as far as the missing segment, 158. An
    // extra row without a dye gives 487, and one repeating FAM with an empty target gives 488.
    const tagCase cases[] = {
        {u"", u"9", false, nullptr, 277},     {u"A", u"9", false, nullptr, 278},
        {u"A", u"51", true, nullptr, 278},    {u"A", u"abc", true, nullptr, 278},
        {u"A", u"25ul", false, nullptr, 278}, {u"A", u"2.5e1", false, nullptr, 158},
        {u"A", u"10", true, u"", 487},        {u"A", u"50", true, u"FAM", 488},
        {u"A", u"50", true, nullptr, 0},
    };
    for (const tagCase& c : cases) {
        // Every case starts from an empty library, because an unsaved project left by a refused
        // save would block the New command. Growing the array to slot 0 first means there is an
        // entry to delete even in the first case.
        library->SetAtGrow(0, nullptr);
        library->DeleteItem(0);
        page->FillProjectList();
        Command(CPrjManageDlg::kNewId);
        TypeName(c.name);
        TypeVolume(c.volume);
        if (c.segment) {
            AppendSegment();
        }
        if (c.extraDye != nullptr) {
            // The added target row follows the six channel rows, hence index 6 below.
            TheEditor().SendMessage(WM_COMMAND, Editor::kAddTargetId, 0);
            TheEditor().GetAmplifyList().SetCellText(c.extraDye, 6, Editor::AMP_DYE, FALSE);
        }
        tips.clear();
        // The accepted case prepares no answer, as it must not show a tip at all.
        AnswerTips(c.expected != 0 ? 1 : 0);
        Command(CPrjManageDlg::kSaveId);
        const std::vector<CString> expected =
            c.expected == 0 ? std::vector<CString>{}
                            : std::vector<CString>{c.expected == 278 ? volumeRange : TextOf(c.expected)};
        EXPECT_EQ(tips, expected) << std::string(CString(c.volume).ToUtf8());
        // A refused save leaves the project marked as new.
        EXPECT_EQ(library->GetBeNewPrj(0), c.expected != 0 ? 1 : 0);
    }
    // With no row selected, Save and Delete have no project to act on, and each gives its own
    // text.
    List().SetSelectedRows({});
    tips.clear();
    AnswerTips(2);
    Command(CPrjManageDlg::kSaveId);
    Command(CPrjManageDlg::kDeleteId);
    EXPECT_EQ(tips, (std::vector<CString>{TextOf(276), TextOf(209)}));
}

TEST_F(CPrjManageDlgTest, NewWaitsUntilTheLastNewProjectIsSaved)
{
    OpenPage();
    NewValidProject(u"First");
    AnswerTips(1);
    Command(CPrjManageDlg::kNewId);
    // The refused command adds nothing, so the count below stays at one. After the save the same
    // command goes through.
    EXPECT_EQ(tips, std::vector<CString>{TextOf(166)});
    EXPECT_EQ(library->GetCount(), 1);
    Command(CPrjManageDlg::kSaveId);
    Command(CPrjManageDlg::kNewId);
    ASSERT_EQ(library->GetCount(), 2);
    // The new project is selected at once. Row index 1 carries the shown number 2.
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{1});
    EXPECT_EQ(List().GetCellText(1, CPrjManageDlg::COL_NUMBER), u"2");
}

TEST_F(CPrjManageDlgTest, BuiltInProjectsOpenLockedAndCannotBeDeleted)
{
    // Must come before OpenPage, which loads the library that the page displays.
    AddBuiltInProject(u"Builtin");
    OpenPage();
    ASSERT_EQ(library->GetCount(), 1);
    EXPECT_EQ(TheEditor().GetEditable(), 0);
    EXPECT_EQ(TheEditor().GetAmplifyList().m_bMouseInput, 0);
    EXPECT_EQ(Pane().m_edName.enabled, 0);
    AnswerTips(1);
    Command(CPrjManageDlg::kDeleteId);
    EXPECT_EQ(tips, std::vector<CString>{TextOf(210)});
    EXPECT_EQ(library->GetCount(), 1);
    // Its protocol may still change and be saved.
    Pane().m_edVolume.SetText(u"20", FALSE, TRUE);
    AppendSegment();
    Command(CPrjManageDlg::kSaveId);
    // Drops the instance in memory so that the segment is looked for in what was written to disk.
    CReagentItemManager::DestroyInstance();
    EXPECT_EQ(Library()->GetAt(0)->m_lnkSegment.GetCount(), 1);
}

TEST_F(CPrjManageDlgTest, OpenTakesProjectAndTemplateFilesAndRefusesDamagedOnes)
{
    OpenPage();
    const CString projectFile = CString::FromUtf8(userFolder.File("Imported.qprj"));
    // SaveFile of a project reports success with a nonzero value, whereas the template's SaveFile
    // below returns 0 for success.
    ASSERT_NE(MakeProject(u"Imported").SaveFile(projectFile), 0);
    const CString templateFile = CString::FromUtf8(userFolder.File("Plate.qsts"));
    {
        CExperimentData document;
        document.m_pReagentItem->SetName(u"From template");
        ASSERT_EQ(document.SaveFile(templateFile, CExperimentData::FILE_KIND_TEMPLATE), 0);
    }
    const std::string damaged = userFolder.File("Broken.qprj");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // page opens the file.
    std::ofstream(damaged) << "not a project";
    const std::string capitals = userFolder.File("Upper.QPRJ");
    // A copy of the valid project under an extension in capitals. Its content could be read, so
    // the refusal expected below rests on the file name.
    std::filesystem::copy_file(projectFile.ToUtf8(), capitals);

    UiTestKit::AnswerFileDialog(projectFile);
    Command(CPrjManageDlg::kOpenId);
    UiTestKit::AnswerFileDialog(templateFile);
    Command(CPrjManageDlg::kOpenId);
    ASSERT_EQ(library->GetCount(), 2);
    EXPECT_EQ(library->GetAt(1)->GetName(), u"From template");
    // A project taken from a file counts as new until it is saved in the library.
    EXPECT_EQ(library->GetBeNewPrj(1), 1);
    EXPECT_EQ(List().GetSelectedRows(), std::vector<int>{1});

    AnswerTips(2);
    UiTestKit::AnswerFileDialog(CString::FromUtf8(damaged));
    Command(CPrjManageDlg::kOpenId);
    UiTestKit::AnswerFileDialog(CString::FromUtf8(capitals));
    Command(CPrjManageDlg::kOpenId);
    // A cancelled dialog must stay silent: the two tips compared below belong to the damaged file
    // and the file in capitals.
    UiTestKit::CancelFileDialog();
    Command(CPrjManageDlg::kOpenId);
    EXPECT_EQ(tips, (std::vector<CString>{TextOf(252), TextOf(252)}))
        << "a file of another kind is refused aloud";
    EXPECT_EQ(library->GetCount(), 2);
    EXPECT_EQ(List().GetRowCount(), 2);
    ASSERT_FALSE(UiTestKit::FileDialogFilters().empty());
    EXPECT_EQ(UiTestKit::FileDialogFilters().front(),
              u"QPCR Project File(*.qprj)|*.qprj|QPCR Template File(*.qsts)|*.qsts||");
}

TEST_F(CPrjManageDlgTest, FailedLibraryWriteIsReportedAndTheProjectStaysNew)
{
    OpenPage();
    // A folder where the library file should be: the write cannot replace it.
    const std::filesystem::path blocked = userFolder.Path() / "Projects.qprj";
    // Done after OpenPage, so the library has already been loaded and just the later write is hit.
    // The inner folder keeps the blocking one from being empty, so it cannot simply be removed
    // like an empty folder either.
    std::filesystem::create_directories(blocked / "inside");
    NewValidProject(u"Unsaved");
    AnswerTips(1);
    Command(CPrjManageDlg::kSaveId);
    EXPECT_EQ(tips, std::vector<CString>{TextOf(1421)});
    // The flag must stay 1 after a failed write, or the page would treat a project as saved that
    // is not in the file.
    EXPECT_EQ(library->GetBeNewPrj(0), 1);
}

TEST_F(CPrjManageDlgTest, EditorChangesReachTheSelectedProjectAtOnce)
{
    library = Library();
    CReagentItem first = MakeProject(u"First");
    CReagentItem second = MakeProject(u"Second");
    // The library is filled before the page is created, so the page finds both projects and opens
    // the first without a click.
    library->SetAtGrow(0, new CReagentItem(first));
    library->SetAtGrow(1, new CReagentItem(second));
    page = std::make_unique<CPrjManageDlg>(nullptr);
    ASSERT_TRUE(page->Create(129, &host));
    page->MoveWindow(CRect(0, 0, 1920, 965));
    UiTestKit::Pump();

    TypeName(u"Renamed");
    Pane().m_cbType.SetText(TextOf(220));
    UiTestKit::Pump();
    // No Save command has been sent: the picked type is already in the library's item, and the
    // list shows it too.
    EXPECT_EQ(library->GetAt(0)->m_nType, 2);
    EXPECT_EQ(List().GetCellText(0, CPrjManageDlg::COL_TYPE), TextOf(220));
    const int dyeRow = Editor::CHANNEL_ROW_DYE;
    TheEditor().GetChannelList().SetCellText(u"HEX", dyeRow, 4, FALSE);
    TheEditor().GetChannelList().NotifyCellChanged(dyeRow, 4);
    UiTestKit::Pump();
    // Column 4 of the channel table is channel 2, so the dye must arrive in that channel's entry.
    EXPECT_EQ(library->GetAt(0)->GetChannelTargetBy(2)->GetDyeName(), u"HEX");

    // The selection is set and then announced with the click message, on which the page loads the
    // second project. The first must keep its new name through the change.
    List().SetSelectedRows({1});
    page->SendMessage(CMyLstCtrl::kRowClicked, 0, 0);
    EXPECT_EQ(Pane().m_edName.GetText(), u"Second");
    EXPECT_EQ(library->GetAt(0)->GetName(), u"Renamed");
    EXPECT_EQ(List().GetCellText(0, CPrjManageDlg::COL_NAME), u"Renamed");
}

TEST(CPrjManageDlgTypeText, NamesEveryKnownType)
{
    // This test uses no fixture, so it loads the texts itself.
    LoadEnglishTexts();
    EXPECT_EQ(CPrjManageDlg::TypeText(1), CLanguageInfo::GetInstance()->GetText(219));
    // Types 3 and 4 give fixed Chinese wording even with English texts loaded, while type 1 is
    // looked up in the language table. An unknown number such as 5 gives an empty text.
    EXPECT_EQ(CPrjManageDlg::TypeText(3), u"相对定量");
    EXPECT_EQ(CPrjManageDlg::TypeText(4), u"等位基因");
    EXPECT_EQ(CPrjManageDlg::TypeText(5), u"");
}

TEST_F(CPrjManageDlgTest, LanguageSwitchRetitlesTheListAndTheEditor)
{
    OpenPage();
    NewValidProject(u"Switch");
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kChinese);
    page->RefreshLanguage();
    EXPECT_EQ(List().GetColumnTitle(CPrjManageDlg::COL_NAME), TextOf(30));
    // Text 33 belongs to type 0, the type this new project has, and it must already be in the new
    // language.
    EXPECT_EQ(List().GetCellText(0, CPrjManageDlg::COL_TYPE), TextOf(33));
    EXPECT_EQ(TheEditor().GetAmplifyList().GetColumnTitle(Editor::AMP_AUTO_BASELINE), TextOf(294));
    EXPECT_EQ(TheEditor().GetChannelList().GetCellText(Editor::CHANNEL_ROW_TARGET, 1), TextOf(53));
    // The crosstalk table's first column keeps naming the dyes it lists.
    EXPECT_EQ(TheEditor().GetCrosstalkList().GetColumnTitle(0), TextOf(112));
    EXPECT_NE(TextOf(112), CLanguageInfo::GetInstance()->GetText(112, CLanguageInfo::kEnglish));
}

// A table shows every row whole when the last row ends inside its cell area.
bool ShowsEveryRow(const CMyLstCtrl& table)
{
    // An empty table fails, so a missing project cannot pass as a good layout. The table must also
    // be unscrolled. If the last row starts at 200 and is 40 high, the cell area must be at least
    // 240 high.
    const int rows = table.GetRowCount();
    return rows > 0 && table.m_nVOffset == 0 &&
           table.GetRowY(rows - 1) + table.GetRowInfo(rows - 1)->nHeight <= table.m_rcCells.Height();
}

// Looks for one pixel whose red, green and blue are all below 160. A pale background such as 230,
// 244, 245 does not count, while dark lettering does. The right and bottom edges are excluded, as
// is usual for a CRect.
bool HasTextInk(const CImage& image, const CRect& area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF pixel = image.GetPixel(x, y);
            if (GetRValue(pixel) < 160 && GetGValue(pixel) < 160 && GetBValue(pixel) < 160) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(CPrjManageDlgTest, EmptyLibrarySaysHowToBeginAndTheTabListAndEditorDoNotOverlap)
{
    // A window counts as visible only when its parents are shown too, so the host is shown before
    // the tab's visibility is checked.
    host.ShowWindow(SW_SHOW);
    OpenPage();
    page->ShowWindow(SW_SHOW);
    UiTestKit::Pump();
    ASSERT_EQ(List().GetRowCount(), 0);
    EXPECT_EQ(List().m_strEmptyText, TextOf(1680));
    const CImage list = UiTestKit::Render(&List());
    EXPECT_TRUE(HasTextInk(list, List().m_rcCells)) << "the empty list shows the hint";

    CRect tab;
    CRect editor;
    CRect projects;
    page->GetBasicInfoTab().GetWindowRect(&tab);
    TheEditor().GetWindowRect(&editor);
    List().GetWindowRect(&projects);
    EXPECT_TRUE(page->GetBasicInfoTab().IsWindowVisible());
    // IntersectRect returns false when the two rectangles share no area, which is the result
    // wanted here. All rectangles are in screen coordinates and can be compared directly.
    CRect overlap;
    EXPECT_FALSE(overlap.IntersectRect(&tab, &editor)) << "the editor leaves the tab in view";
    EXPECT_EQ(projects.bottom, editor.bottom) << "the list and the editor end together";
    CRect pageRect;
    page->GetWindowRect(&pageRect);
    EXPECT_LE(editor.bottom, pageRect.bottom);
    // Below the list and beside it lies the page's background, not a stray white panel.
    const CImage whole = UiTestKit::Render(page.get());
    EXPECT_EQ(whole.GetPixel(4, 500), RGB(230, 244, 245));
    EXPECT_EQ(whole.GetPixel(4, pageRect.Height() - 4), RGB(230, 244, 245));

    Command(CPrjManageDlg::kNewId);
    ASSERT_EQ(List().GetRowCount(), 1);
    const CImage filled = UiTestKit::Render(&List());
    // The area starts two pixels below the first row, so the new project's own text is not
    // mistaken for the hint.
    CRect below(List().m_rcCells);
    below.top += List().GetRowInfo(0)->nHeight + 2;
    EXPECT_FALSE(HasTextInk(filled, below)) << "the hint goes with the first project";
}

TEST_F(CPrjManageDlgTest, EditorTablesShowEveryChannelRowUnderWholeTitlesAtBothSizesInBothLanguages)
{
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        // Made before the page and kept for one pass of the loop, so the page is created and
        // measured under that screen case.
        const ScreenCaseScope onScreen(screen);
        if (page) {
            page->DestroyWindow();
        }
        OpenPage();
        page->MoveWindow(CRect(0, 0, ScaleX(1920), ScaleY(965)));
        // The library outlives the page, so a project created in an earlier pass is still listed
        // in the next one. New is sent just when the list is empty, because the tables need a
        // project to show their six rows.
        if (List().GetRowCount() == 0) {
            Command(CPrjManageDlg::kNewId);
        }
        UiTestKit::Pump();
        CMyLstCtrl* tables[3] = {&TheEditor().GetAmplifyList(), &TheEditor().GetMeltList(),
                                 &TheEditor().GetCrosstalkList()};
        for (CMyLstCtrl* table : tables) {
            EXPECT_EQ(table->GetRowCount(), 6) << screen.name;
            EXPECT_TRUE(ShowsEveryRow(*table)) << screen.name << ": " << table->GetColumnTitle(1).ToUtf8();
            for (int col = 0; col < table->GetColumnCount(); ++col) {
                EXPECT_TRUE(table->TitleFits(col))
                    << screen.name << ": " << table->GetColumnTitle(col).ToUtf8();
            }
        }
        CRect tab;
        page->GetBasicInfoTab().GetWindowRect(&tab);
        // The wrap width of 10000 is far wider than the caption, so the text is measured on a
        // single line. The tab must be wider than that, not merely equal.
        EXPECT_GT(tab.Width(), MeasureWrappedText(page->GetBasicInfoTab().font, TextOf(188), 10000).cx)
            << screen.name << ": the tab's caption fits it";
        CRect editor;
        TheEditor().GetWindowRect(&editor);
        for (CMyLstCtrl* table : tables) {
            CRect rect;
            table->GetWindowRect(&rect);
            // ShowsEveryRow looks inside a table; this checks that the table itself is not cut off
            // by the editor's lower edge.
            EXPECT_LE(rect.bottom, editor.bottom) << screen.name << ": inside the editor";
        }
    }
}

} // namespace

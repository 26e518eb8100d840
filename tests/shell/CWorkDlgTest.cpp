// The experiments container and its tab strip, headless: tabs opened, selected by a click,
// closed through their close box with the question, the running tab moved to the front, the
// limit of ten for Open and Import, opening damaged, already open and template files, and the
// raw-data import into a page of its own.

#include "shell/CWorkDlg.h"
#include "ExperimentsAreaSupport.h"
#include "external/libxl/libxl.h"
#include "shell/CFileManageDlg.h"
#include "tests/support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Checks that the tabs of the strip and the pages of the container in one CWorkDlg stay in step. A
// page and its tab share an id, so the tests compare the current page's id with the id found at a
// tab position. Ids stay with their page, while positions shift as tabs close or move. Questions,
// notices and file choices are modal, so their answers are queued before the call that raises
// them. The message texts gather in tips, which grows through a test unless it is cleared.
class CWorkDlgTest : public ExperimentsAreaTest
{
protected:
    std::unique_ptr<CWorkDlg> work;

    // The base fixture comes first, since the window is built on what it prepares. The window then
    // gets a fixed size, because the tests below expect exact pixel positions and widths, and is
    // shown, because a child page counts as visible only while its parent is.
    void SetUp() override
    {
        ExperimentsAreaTest::SetUp();
        work = std::make_unique<CWorkDlg>();
        ASSERT_TRUE(work->Create(129, nullptr));
        work->MoveWindow(0, 0, 1920, 965);
        work->ShowWindow(SW_SHOW);
    }

    // Runs in the reverse order of SetUp: the window is destroyed while its C++ object still
    // exists, and both are gone before the base fixture is taken down.
    void TearDown() override
    {
        work->DestroyWindow();
        work.reset();
        ExperimentsAreaTest::TearDown();
    }

    CFileManageDlg& Strip() { return work->GetTabStrip(); }

    // Opens the pages one after another through the strip, so the page made last ends up as the
    // current one. A failed assertion here leaves only this helper; the calling test runs on,
    // which is why some tests assert the tab count again.
    void NewPages(int count)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(NewExperimentPage(&Strip()), 0);
        }
        UiTestKit::Pump();
    }

    // The id at a position holds only until a tab closes or moves. A test that needs the id
    // afterwards has to save it first.
    int IdAt(int index) { return Strip().GetTabAt(index)->serialNumber; }

    // The mouse helpers are given points in the strip's client area, so the window's rectangle is
    // taken on screen and converted to the strip before its centre is used.
    CPoint CentreOf(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        Strip().ScreenToClient(&rect);
        return rect.CenterPoint();
    }

    // closeRect is measured from the tab's own corner, so the tab's place in the strip is added.
    // With a tab at left 16 and a box from 200 to 220, x becomes 16 + 210 = 226.
    CPoint CloseBoxOf(CMyPageSwitchBt& tab)
    {
        CRect rect;
        tab.GetWindowRect(&rect);
        Strip().ScreenToClient(&rect);
        const RECT& box = tab.closeRect;
        return CPoint(rect.left + (box.left + box.right) / 2, rect.top + (box.top + box.bottom) / 2);
    }

    // The tab's close box pressed by the mouse, its question answered with answer.
    void ClickCloseBox(int index, int answer)
    {
        CMyPageSwitchBt& tab = *Strip().GetTabAt(index);
        const CPoint box = CloseBoxOf(tab);
        // Queued before the click, because the question opens while the click is still being
        // handled.
        AnswerTips(1, answer);
        UiTestKit::MouseMove(&Strip(), box);
        UiTestKit::Click(&Strip(), box);
        UiTestKit::Pump();
    }
};

TEST_F(CWorkDlgTest, TabsOpenSelectByClickAndCloseAfterTheQuestion)
{
    NewPages(3);
    ASSERT_EQ(Strip().GetTabCount(), 3);
    ASSERT_EQ(work->GetPageCount(), 3);
    // Creating a page also selects it, so the third one is on show without a call to SelectPage.
    EXPECT_EQ(work->GetCurrentPage()->GetPageId(), IdAt(2));
    EXPECT_TRUE(work->GetCurrentPage()->IsWindowVisible());
    EXPECT_EQ(Strip().GetTabAt(0)->GetWindowTextString(),
              work->GetPageAt(0)->GetExperimentData()->GetExperName());

    // A press that moves a pixel still selects.
    CMyPageSwitchBt& first = *Strip().GetTabAt(0);
    const CPoint centre = CentreOf(first);
    UiTestKit::MouseMove(&Strip(), centre);
    UiTestKit::LButtonDown(&Strip(), centre);
    UiTestKit::MouseMove(&Strip(), CPoint(centre.x + 1, centre.y));
    UiTestKit::LButtonUp(&Strip(), CPoint(centre.x + 1, centre.y));
    UiTestKit::Pump();
    EXPECT_EQ(work->GetCurrentPage()->GetPageId(), IdAt(0));
    EXPECT_EQ(first.state, BUTTON_CURRENT_PAGE);
    EXPECT_EQ(Strip().GetTabAt(2)->state, BUTTON_NORMAL);
    EXPECT_FALSE(work->GetPageAt(2)->IsWindowVisible());

    // Answered no: nothing changes. Answered yes: the tab and its page go.
    const int secondId = IdAt(1);
    ClickCloseBox(1, IDNO);
    EXPECT_EQ(Strip().GetTabCount(), 3);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], TextOf(247));
    ClickCloseBox(1, IDYES);
    EXPECT_EQ(Strip().GetTabCount(), 2);
    // Looked up by the saved id, since position 1 now belongs to the page that was third.
    EXPECT_EQ(work->FindPage(secondId), nullptr);
    EXPECT_EQ(work->GetCurrentPage()->GetPageId(), IdAt(0)); // not the current one: kept

    // The current, rightmost tab closed: the one left of it is selected.
    Strip().SelectPage(IdAt(1));
    ClickCloseBox(1, IDYES);
    ASSERT_EQ(Strip().GetTabCount(), 1);
    EXPECT_EQ(work->GetCurrentPage()->GetPageId(), IdAt(0));
    EXPECT_EQ(Strip().GetCurrentTab(), Strip().GetTabAt(0));

    // The last tab stays, without a question.
    EXPECT_EQ(Strip().ClosePage(IdAt(0)), CFileManageDlg::CLOSE_LAST_TAB);
    EXPECT_EQ(tips.size(), 3u);
}

TEST_F(CWorkDlgTest, TabsNarrowToShareTheStripAndWidenWhenOneCloses)
{
    // Three tabs at the full width take 3 * 270 = 810 of the 1443 pixels to be shared, so they
    // need not shrink.
    NewPages(3);
    EXPECT_EQ(Strip().GetCurrentTabWidth(), 270);
    NewPages(4);
    // Seven tabs at full width would need 1890 pixels, so the space is divided in whole pixels:
    // 1443 / 7 = 206. The last tab then starts at 16 + 6 * 206 = 1252.
    EXPECT_EQ(Strip().GetCurrentTabWidth(), 1443 / 7);
    CRect last;
    Strip().GetTabAt(6)->GetWindowRect(&last);
    Strip().ScreenToClient(&last);
    EXPECT_EQ(last.left, 16 + 6 * (1443 / 7));
    AnswerTips(1, IDYES);
    EXPECT_EQ(Strip().ClosePage(IdAt(0)), CFileManageDlg::CLOSE_OK);
    // The remaining six tabs take up the freed space at once: 1443 / 6 = 240 pixels each.
    EXPECT_EQ(Strip().GetCurrentTabWidth(), 1443 / 6);
    Strip().GetTabAt(0)->GetWindowRect(&last);
    Strip().ScreenToClient(&last);
    // The tab that was second has moved up to the strip's left margin of 16, so closing lays out
    // positions as well as widths.
    EXPECT_EQ(last.left, 16);
    EXPECT_EQ(last.Width(), 1443 / 6);
}

TEST_F(CWorkDlgTest, WhileThePageOnShowRunsNoOtherTabCloses)
{
    NewPages(3);
    CMiddleDlg* running = work->GetCurrentPage();
    MarkRunning(running);
    AnswerTips(1);
    // The tab itself has no running mark yet, so the refusal rests on the state of the page on
    // show. It also applies to an idle tab, here the first one.
    EXPECT_EQ(Strip().ClosePage(IdAt(0)), CFileManageDlg::CLOSE_PAGE_RUNNING);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], TextOf(289));
    EXPECT_EQ(Strip().GetTabCount(), 3);

    // Its tab moves to the front with the running mark; the others shift right.
    const int firstId = IdAt(0);
    // The order goes from first, second, running to running, first, second.
    EXPECT_EQ(Strip().MarkPageRunning(running->GetPageId()), CFileManageDlg::MARK_MOVED);
    EXPECT_EQ(IdAt(0), running->GetPageId());
    EXPECT_EQ(IdAt(1), firstId);
    EXPECT_EQ(Strip().GetTabAt(0)->running, 1);
    // A second call finds the tab in front and reports that instead of moving it again.
    EXPECT_EQ(Strip().MarkPageRunning(running->GetPageId()), CFileManageDlg::MARK_ALREADY_FIRST);

    // Another page on show: an idle tab closes even though a hidden page runs.
    Strip().SelectPage(IdAt(2));
    AnswerTips(1, IDYES);
    // The closed tab is the idle page made second, which the move to the front pushed to position
    // 2.
    EXPECT_EQ(Strip().ClosePage(IdAt(2)), CFileManageDlg::CLOSE_OK);
    EXPECT_EQ(Strip().GetTabCount(), 2);
    EXPECT_EQ(Strip().ClearPageRunning(running->GetPageId()), 0);
    EXPECT_EQ(Strip().GetTabAt(0)->running, 0);
    EndRun(running);
}

TEST_F(CWorkDlgTest, TheTabOfAnExperimentThatNeverRanFollowsTheNameTyped)
{
    NewPages(2);
    CMiddleDlg* page = work->GetCurrentPage();
    page->ShowPage(1);
    CExpeInfoDlg& pane = page->GetBaseSetPage().GetExpeInfoPane();
    const CString firstCaption = Strip().GetTabAt(0)->GetWindowTextString();
    // Sends keystrokes to the focused field, because the caption is expected to follow typing.
    auto typeInto = [](CMyNewEdit& field, const CString& text) {
        field.SetFocus();
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    };

    // Empties the name the page was made with, so that the typed text is the whole name and not an
    // addition to it.
    pane.m_edName.SetText(CString(), TRUE, FALSE);
    typeInto(pane.m_edName, u"qPCR 样本");
    EXPECT_EQ(Strip().GetTabAt(1)->GetWindowTextString(), u"qPCR 样本");
    EXPECT_EQ(Strip().GetTabAt(0)->GetWindowTextString(), firstCaption) << "only the page's own tab";

    // The comments change nothing but still caption the tab with the name.
    Strip().GetTabAt(1)->SetWindowText(u"stale");
    typeInto(pane.m_edComments, u"x");
    // The stale caption makes this check mean something: without it the tab would already carry
    // the right name, even if typing a comment did nothing.
    EXPECT_EQ(Strip().GetTabAt(1)->GetWindowTextString(), u"qPCR 样本");

    // An experiment that ran keeps the name of its data file.
    page->GetExperimentData()->m_nDataStatus = DATA_STATUS_IDLE;
    typeInto(pane.m_edName, u"2");
    EXPECT_EQ(Strip().GetTabAt(1)->GetWindowTextString(), u"qPCR 样本");
    page->GetExperimentData()->m_nDataStatus = DATA_STATUS_NEW;
}

TEST_F(CWorkDlgTest, AChangedExperimentAsksToBeSavedWhenItsTabClosesOrTheProgramEnds)
{
    NewPages(3);
    EXPECT_FALSE(work->HasUnsavedPages()) << "new experiments as made";
    CMiddleDlg* changed = work->GetPageAt(1);
    CLinkList<CSegItemInfo> protocol = changed->GetSetupPage().GetProtocol();
    // Three more cycles make this page differ from its state when made, which is what
    // HasUnsavedPages looks for. The other two pages stay unchanged.
    protocol.GetAt(0)->m_nCycleNum += 3;
    changed->GetSetupPage().SetProtocol(protocol);
    EXPECT_TRUE(work->HasUnsavedPages());

    // Its close box asks to save (save, don't save, cancel) in place of the close question.
    std::vector<int> kinds;
    // Queues the answer to one dialog and notes its kind, which tells the save question from the
    // plain close question. The result is captured by value, because the handler runs only when
    // the dialog opens, after this lambda has returned.
    auto answer = [&kinds](int result) {
        UiTestKit::AnswerDialog([&kinds, result](CDialog& dialog) {
            auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
            kinds.push_back(box.kind);
            box.result = result;
            box.EndDialog(result);
        });
    };
    const int changedId = changed->GetPageId();
    Strip().SelectPage(changedId);
    answer(IDCANCEL);
    EXPECT_EQ(Strip().ClosePage(changedId), CFileManageDlg::CLOSE_NOT_CONFIRMED);
    EXPECT_EQ(Strip().GetTabCount(), 3);

    // Ending the program asks for it too (its tab shown); cancelled, everything stays.
    Strip().SelectPage(IdAt(0));
    answer(IDCANCEL);
    EXPECT_FALSE(work->AskToSaveEveryPage());
    // The first page was selected just before, so finding the changed one current proves that
    // asking brought it to the front.
    EXPECT_EQ(work->GetCurrentPage(), changed);
    answer(IDNO);
    // Declining to save lets the program end but neither closes the page nor marks it as saved.
    // The next close therefore asks about it again.
    EXPECT_TRUE(work->AskToSaveEveryPage());
    // The three save questions are the cancelled close, the cancelled program end and the declined
    // save.
    EXPECT_EQ(kinds, std::vector<int>(3, CMyGeneTipDlg::kKindSaveQuestion));

    answer(IDNO);
    EXPECT_EQ(Strip().ClosePage(changedId), CFileManageDlg::CLOSE_OK);
    EXPECT_EQ(Strip().GetTabCount(), 2);
    EXPECT_FALSE(work->HasUnsavedPages());
    // An unchanged experiment is asked about as before.
    answer(IDYES);
    EXPECT_EQ(Strip().ClosePage(IdAt(0)), CFileManageDlg::CLOSE_OK);
    EXPECT_EQ(kinds.back(), 2);
}

TEST_F(CWorkDlgTest, IdsWithoutAPageAreRefusedOrIgnored)
{
    NewPages(2);
    CMiddleDlg* current = work->GetCurrentPage();
    // One past the last number handed out, so no tab can have this id yet.
    const int above = CMyPageSwitchBt::lastSerialNumber + 1;
    const int closedId = IdAt(0);
    AnswerTips(1, IDYES);
    ASSERT_EQ(Strip().ClosePage(closedId), CFileManageDlg::CLOSE_OK);
    // One id with the codes expected from the strip and from the container, which check the range
    // separately.
    struct Case
    {
        int id;
        int strip;
        int container;
    };
    // The closed page's id lies within the range handed out, so both accept it with their OK code,
    // yet the selection does not change. An OK code thus does not prove that the page exists.
    const Case cases[] = {{-1, CFileManageDlg::ID_NEGATIVE, CWorkDlg::SELECT_NEGATIVE_ID},
                          {above, CFileManageDlg::ID_ABOVE_COUNTER, CWorkDlg::SELECT_ABOVE_COUNTER},
                          {closedId, CFileManageDlg::ID_OK, CWorkDlg::SELECT_OK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Strip().SelectPage(c.id), c.strip);
        EXPECT_EQ(work->SelectPage(c.id), c.container);
        EXPECT_EQ(work->GetCurrentPage(), current);
        EXPECT_TRUE(current->IsWindowVisible());
    }
}

TEST_F(CWorkDlgTest, OpenAndImportStopAtTenTabsWhileNewDoesNot)
{
    NewPages(10);
    AnswerTips(2);
    EXPECT_EQ(work->OpenExperimentFile(), CWorkDlg::OPEN_TOO_MANY);
    EXPECT_EQ(work->ImportExcelRawData(), CWorkDlg::IMPORT_TOO_MANY);
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0], u"At most 10 experiments can be open at the same time.");
    EXPECT_EQ(tips[1], tips[0]);
    // No file dialog was opened: the limit is checked before the user is asked for a file.
    EXPECT_TRUE(UiTestKit::FileDialogFilters().empty());
    NewPages(1);
    EXPECT_EQ(Strip().GetTabCount(), 11);
}

TEST_F(CWorkDlgTest, OpeningFilesChecksPathCaptionAndContent)
{
    const CString data = SaveExperiment("Run 1.qstd");
    const CString templ = SaveExperiment("Assay.qsts", CExperimentData::FILE_KIND_TEMPLATE);
    std::filesystem::create_directories(folder.File("other"));
    const CString sameTitle = SaveExperiment("other/Run 1.qstd");
    // The content is saved as a template, but the extension is in capitals. This separates what
    // the file holds from what its name says.
    const CString notTemplate = SaveExperiment("Upper.QSTS", CExperimentData::FILE_KIND_TEMPLATE);
    const CString damaged = PathOf("Broken.qstd");
    std::ofstream(folder.File("Broken.qstd")) << "not an experiment";
    // Written by a later version: the schema version in the database header (bytes 60-63) raised.
    const CString newer = SaveExperiment("Newer.qstd");
    Bytes newerBytes = ReadBytes(newer.ToUtf8());
    // Guards the write to index 63 below against a file that is too short.
    ASSERT_GT(newerBytes.size(), 64u);
    newerBytes[63] = 99;
    WriteBytes(newer.ToUtf8(), newerBytes);
    // This page takes position 0, so the opened files are found from position 1 on.
    NewPages(1);

    struct Case
    {
        CString path;
        int result;
        int text; // 0: no message
        int tabsAfter;
    };
    // The order matters, as each case starts from the tabs the earlier ones left. The first opens
    // Run 1; the second is refused for the same path, the third for the same caption under another
    // path. The damaged and the newer file return the same code and differ only in the message,
    // 253 against 252.
    const Case cases[] = {
        {data, CWorkDlg::OPEN_OK, 0, 2},
        {data, CWorkDlg::OPEN_ALREADY_OPEN, 160, 2},
        {sameTitle, CWorkDlg::OPEN_CAPTION_USED, 161, 2},
        {damaged, CWorkDlg::OPEN_FILE_FAILED, 253, 2},
        {newer, CWorkDlg::OPEN_FILE_FAILED, 252, 2},
        {templ, CWorkDlg::OPEN_OK, 0, 3},
        {notTemplate, CWorkDlg::OPEN_OK, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.ToUtf8());
        // Cleared for each case, so that the count of one below refers to this file alone.
        tips.clear();
        if (c.text != 0) {
            AnswerTips(1);
        }
        UiTestKit::AnswerFileDialog(c.path);
        EXPECT_EQ(work->OpenExperimentFile(), c.result);
        EXPECT_EQ(Strip().GetTabCount(), c.tabsAfter);
        if (c.text != 0) {
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0], TextOf(c.text));
        }
    }
    EXPECT_EQ(
        UiTestKit::FileDialogFilters().front(),
        u"QPCR File(*.qstd);(*.qsts)|*.qstd;*.qsts|Raw data workbook(*.xlsx)|*.xlsx|All File(*.*)|*.*||");
    EXPECT_EQ(UiTestKit::FileDialogStarts().front(), Folder()) << "Open looks in the user's data folder";

    // Each opened file's tab is captioned with its title and holds its path; only the exact
    // extension makes a template.
    EXPECT_EQ(Strip().GetTabAt(1)->GetWindowTextString(), u"Run 1");
    EXPECT_EQ(Strip().GetTabAt(1)->GetHoverText(), u"Run 1") << "a narrow tab names its page on hover";
    EXPECT_EQ(Strip().IsPathOpen(data), 1);
    EXPECT_EQ(Strip().GetTabAt(2)->GetWindowTextString(), u"Assay");
    EXPECT_EQ(work->GetPageAt(2)->GetExperimentData()->GetBeTemplateFile(), 1);
    // Upper.QSTS opened without complaint but as an ordinary experiment.
    EXPECT_EQ(work->GetPageAt(3)->GetExperimentData()->GetBeTemplateFile(), 0);
    EXPECT_EQ(work->GetPageAt(1)->GetExperimentData()->GetFileName(), u"Run 1");
}

// A libxl book is freed through its own release() and must not be deleted, so unique_ptr needs
// this deleter.
struct BookRelease
{
    void operator()(libxl::Book* book) const { book->release(); }
};

// A raw-data workbook: 40 readings in each of the first 20 columns.
void WriteRawBook(const std::string& path)
{
    std::unique_ptr<libxl::Book, BookRelease> book(xlCreateXMLBookW());
    libxl::Sheet* sheet = book->addSheet(u"Sheet1");
    sheet->writeStr(0, 0, u"Cycle");
    for (int well = 0; well < 20; ++well) {
        // Row 0 holds the heading and column 0 the cycle numbers, so readings start at row 1,
        // column 1. Each well gets the same series, 1000 to 1039, which lets the import test
        // compare one well with another.
        for (int cycle = 0; cycle < 40; ++cycle) {
            sheet->writeNum(cycle + 1, 0, cycle + 1);
            sheet->writeNum(cycle + 1, well + 1, 1000.0 + cycle);
        }
    }
    ASSERT_TRUE(book->save(CString::FromUtf8(path).GetString()));
}

TEST_F(CWorkDlgTest, RawDataGoesIntoANewPageWithMissingWellsFilled)
{
    NewPages(1);
    CExperimentData* before = work->GetCurrentPage()->GetExperimentData();
    // Both workbooks have the same content, so only the file name can explain why one is refused
    // and the other imported.
    WriteRawBook(folder.File("Plate True.xlsx"));
    WriteRawBook(folder.File("Plate.xlsx"));

    AnswerTips(1);
    UiTestKit::AnswerFileDialog(PathOf("Plate.xlsx"));
    EXPECT_EQ(work->ImportExcelRawData(), CWorkDlg::IMPORT_WRONG_WORKBOOK);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], TextOf(1444));
    UiTestKit::CancelFileDialog();
    // Cancelling the file dialog shows no message, so no answer is queued for it.
    EXPECT_EQ(work->ImportExcelRawData(), CWorkDlg::IMPORT_CANCELLED);

    UiTestKit::AnswerFileDialog(PathOf("Plate True.xlsx"));
    ASSERT_EQ(work->ImportExcelRawData(), CWorkDlg::IMPORT_OK);
    EXPECT_EQ(Strip().GetTabCount(), 2);
    CExperimentData* imported = work->GetCurrentPage()->GetExperimentData();
    ASSERT_NE(imported, before);
    // The page that was current before the import is left without data; the readings went to the
    // new one.
    EXPECT_FALSE(before->HasRunData());
    EXPECT_EQ(imported->GetAmplifyRawData(19, 0), std::vector<double>(imported->GetAmplifyRawData(0, 0)));
    EXPECT_EQ(imported->GetAmplifyRawData(0, 0).size(), 40u);
    // Wells count from 0, so 19 is the last one written and 20 the first one missing from the
    // workbook. A missing well gets a flat series of 100 with the same 40 cycles.
    EXPECT_EQ(imported->GetAmplifyRawData(20, 0), std::vector<double>(40, 100.0));
    EXPECT_EQ(imported->GetAmplifyRawData(63, 0), std::vector<double>(40, 100.0));
    EXPECT_EQ(UiTestKit::FileDialogFilters().back(), u"Excel File(*.xlsx);(*.xlsx)|*.xlsx;*.xlsx|");

    // Open takes the workbook among its file types; a workbook that does not load is said.
    UiTestKit::AnswerFileDialog(PathOf("Plate True.xlsx"));
    // Open accepts the same workbook a second time, and again puts it into a new page with the
    // same readings.
    ASSERT_EQ(work->OpenExperimentFile(), CWorkDlg::OPEN_OK);
    EXPECT_EQ(Strip().GetTabCount(), 3);
    EXPECT_NE(work->GetCurrentPage()->GetExperimentData(), imported);
    EXPECT_EQ(work->GetCurrentPage()->GetExperimentData()->GetAmplifyRawData(0, 0),
              imported->GetAmplifyRawData(0, 0));
    // The name has the form the import accepts, so this failure comes from the content and gives
    // text 1445, not the 1444 of a wrong name.
    std::ofstream(folder.File("Broken True.xlsx")) << "not a workbook";
    tips.clear();
    AnswerTips(1);
    UiTestKit::AnswerFileDialog(PathOf("Broken True.xlsx"));
    EXPECT_EQ(work->OpenExperimentFile(), CWorkDlg::OPEN_FILE_FAILED);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], TextOf(1445));
    // The failed load leaves no empty tab behind.
    EXPECT_EQ(Strip().GetTabCount(), 3);
}

} // namespace

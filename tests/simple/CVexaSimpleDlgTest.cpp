// The one-page workspace of a simplified-level user inside the simplified main window: its
// layout, sub-pages, instrument list, settings and run clock.

#include "SimplePageTestSupport.h"

#include "external/devora/CInstanceDemo.h"
#include "simple/CVexaSimpleSetDlg.h"
#include "tests/shell/ScreenGlobalsScope.h"
#include "tests/support-ui/ScreenCaseScope.h"
#include "tests/support/PixelBox.h"
#include "tests/workspace/TwoStepProtocol.h"

namespace {

using CVexaSimpleDlgTest = SimplePageTest;

// The expected rectangles are fixed pixel numbers with no ScaleX or ScaleY, so they hold only at
// the scale the fixture opens the window with. Moving a control on the page means changing its row
// here.
TEST_F(CVexaSimpleDlgTest, ThePageShowsItsControlsWhereTheDesignPutsThem)
{
    OpenWindow();
    CVexaSimpleDlg* page = Page();
    struct tagPlace
    {
        const char* name;
        CWnd* control;
        CRect rect;
    };
    // The name is used only in failure messages. The two page buttons share the edge x = 280, so
    // together they read as one strip from 60 to 500.
    const tagPlace places[] = {
        {"name", &page->GetNameStatic(), CRect(220, 10, 1120, 60)},
        {"folder", &page->GetFolderStatic(), CRect(220, 75, 1120, 125)},
        {"instrument", &page->GetInstrumentCombo(), CRect(220, 140, 670, 190)},
        {"refresh", &page->GetRefreshButton(), CRect(680, 140, 880, 190)},
        {"status", &page->GetConnectionLabel(), CRect(910, 140, 1120, 190)},
        {"run", &page->GetRunStopButton(), CRect(1200, 20, 1400, 220)},
        {"time", &page->GetTimeStatic(), CRect(1500, 100, 1700, 220)},
        {"settings", &page->GetSettingsButton(), CRect(1760, 100, 1880, 170)},
        {"assay page button", &page->GetSubPageButton(1), CRect(60, 220, 280, 280)},
        {"sample page button", &page->GetSubPageButton(2), CRect(280, 220, 500, 280)},
    };
    for (const tagPlace& place : places) {
        EXPECT_EQ(RectOf(*place.control), place.rect) << place.name;
        EXPECT_TRUE(place.control->IsWindowVisible()) << place.name;
    }
    CRect client;
    page->GetClientRect(&client);
    // Only this rectangle depends on the window's size: the assay page keeps 60 pixels free on the
    // left and right and runs to the bottom. It starts at 270, ten pixels above the lower edge of
    // the page buttons at 280, so the two overlap.
    EXPECT_EQ(RectOf(page->GetAssayPage()), CRect(60, 270, client.right - 60, client.bottom));

    EXPECT_EQ(page->GetRunStopButton().GetWindowTextString(), TextOf(4));
    EXPECT_TRUE(page->GetRunStopButton().IsWindowEnabled()) << "the simulated instrument is idle";
    EXPECT_EQ(page->GetConnectionLabel().GetWindowTextString(), TextOf(314));
    EXPECT_EQ(page->GetTimeStatic().GetWindowTextString(), u"00:00:00");
    EXPECT_EQ(page->GetInstrumentCombo().GetText(), u"Amplora-Sim(SIM000001)");
    EXPECT_EQ(page->GetNameStatic().GetWindowTextString(), page->GetExperimentData()->GetExperName());

    const CImage shot = UiTestKit::Render(page);
    // The point (1600, 200) lies inside the time display's rectangle, which spans 1500 to 1700 by
    // 100 to 220, while (5, 5) lies outside every control in the table. Moving the time display
    // means moving this probe too.
    EXPECT_EQ(shot.GetPixel(1600, 200), RGB(0xFF, 0x06, 0x1A)) << "the time display's red";
    EXPECT_EQ(shot.GetPixel(5, 5), RGB(0xE6, 0xF4, 0xF5)) << "the page's background";
    // The picture is written only when the environment variable is set, so an ordinary run leaves
    // no file behind.
    if (const char* shots = std::getenv("AMPLORA_SCREENS_DIR")) {
        shot.Save(CString::FromUtf8(std::string(shots) + "/simple-page.png"));
    }
}

// Bounds of the pixels in area that differ from the colour at its top-left corner.
CRect InkIn(const CImage& shot, const CRect& area)
{
    // The corner pixel stands for the whole background, so a caller must pass an area whose
    // top-left corner is free of border and text. An area of one single colour holds no ink, which
    // the callers test with IsRectEmpty.
    const COLORREF background = shot.GetPixel(area.left, area.top);
    return PixelBox(area, [&](int x, int y) { return shot.GetPixel(x, y) != background; });
}

// On every screen in both languages: the name and folder start a little inside their white
// fields, as the instrument's name does in its box, and each label stands level with its field.
TEST_F(CVexaSimpleDlgTest, HeaderTextsSitInsideTheirFieldsLevelWithTheirLabels)
{
    // Declared before the loop, so it is destroyed after each pass's ScreenCaseScope. The loop
    // overwrites the screen metrics and the font face, which other tests read too.
    const ScreenGlobalsScope restoreScreen;
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        const ScreenCaseScope onScreen(screen);
        // The work area the window covers, giving the same scales.
        const int width = static_cast<int>(1920 * screen.x + 0.5);
        // Adding 0.5 before the cast rounds to the nearest pixel. A product of 1279.9999 would
        // otherwise be cut to 1279 and shift the scales.
        const int workHeight = static_cast<int>(1030 * screen.y + 0.5);
        // At scale 1 this gives a 1920 x 1080 screen with a work area 1030 high. The metrics and
        // the font must be in place before OpenWindow, because the page is laid out and its texts
        // are drawn with them.
        SetScreenMetricsForTesting(width, workHeight + 50, RECT{0, 0, width, workHeight});
        theApp.InitScreenMetrics();
        g_strUiFontFace = screen.chinese ? u"黑体" : u"Arial";
        OpenWindow();
        CVexaSimpleDlg* page = Page();
        const CImage shot = UiTestKit::Render(page);
        const CRect combo = RectOf(page->GetInstrumentCombo());
        // The area is drawn in by 2 and 3 pixels so that the box's border is not counted as ink
        // and the corner pixel is background. The right end is cut by ScaleX(44), so only the
        // text's part of the box is measured.
        const CRect comboText =
            InkIn(shot, CRect(combo.left + 2, combo.top + 3, combo.right - ScaleX(44), combo.bottom - 3));
        for (CWnd* field :
             {static_cast<CWnd*>(&page->GetNameStatic()), static_cast<CWnd*>(&page->GetFolderStatic())}) {
            const CRect rect = RectOf(*field);
            const CRect text = InkIn(shot, rect);
            ASSERT_FALSE(text.IsRectEmpty()) << field->GetDlgCtrlID();
            // The smaller of the two insets is enough. With the instrument's name 12 pixels in and
            // ScaleX(8) equal to 8, a field's text must start at least 8 pixels in; with the name
            // 5 pixels in, 5 will do.
            EXPECT_GE(text.left - rect.left, std::min(comboText.left - combo.left, ScaleX(8)))
                << field->GetDlgCtrlID() << ": its text starts at the field's edge";
        }
        // The strip to the left of the box holds the label. It begins ScaleY(10) above the box, so
        // a label slightly too high is still measured whole instead of being cut and giving a
        // false centre.
        const CRect label = InkIn(shot, CRect(ScaleX(10), combo.top - ScaleY(10), combo.left, combo.bottom));
        ASSERT_FALSE(label.IsRectEmpty());
        EXPECT_NEAR(label.CenterPoint().y, comboText.CenterPoint().y, 2) << "the instrument label";
        // Each pass needs a window built under its own metrics, so the old one is destroyed and
        // its pointer dropped before the next OpenWindow.
        window->DestroyWindow();
        window.reset();
    }
}

TEST_F(CVexaSimpleDlgTest, PageButtonsSwitchTheSubPages)
{
    OpenWindow();
    CVexaSimpleDlg* page = Page();
    EXPECT_EQ(page->GetCurrentSubPage(), CVexaSimpleDlg::kAssaySubPage) << "the assay page comes first";
    // The second 2 clicks the button of the page already shown, which is disabled by then, and
    // must change nothing. In the checks, 3 - shown gives the other page: 1 for 2 and 2 for 1.
    for (int shown : {2, 2, 1}) {
        SCOPED_TRACE(shown);
        Click(page->GetSubPageButton(shown));
        EXPECT_EQ(page->GetCurrentSubPage(), shown);
        EXPECT_EQ(page->GetAssayPage().IsWindowVisible(), shown == 1);
        EXPECT_EQ(page->GetSamplePage().IsWindowVisible(), shown == 2);
        EXPECT_FALSE(page->GetSubPageButton(shown).IsWindowEnabled()) << "the shown page's button";
        EXPECT_TRUE(page->GetSubPageButton(3 - shown).IsWindowEnabled());
    }
}

// The list leaves demo instruments out, so list positions are not registry indexes: a pick must
// still name the instrument the user saw.
TEST_F(CVexaSimpleDlgTest, TheInstrumentListNamesTheInstrumentPicked)
{
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    // The simulator is taken out and a new one added after the demo instrument, so the demo comes
    // first in the registry. The single list entry at position 0 then stands for registry index 1.
    registry->RemoveInstance(sim);
    registry->CreateInstanceDemo(u"user");
    tagInstanceConstants constants = tagInstanceConstants::Defaults(u"Amplora-Sim", u"SIM000002");
    // The registry takes ownership through the unique_ptr. The fixture's sim is only a plain
    // pointer, and it must be set anew because the instance it named has been removed.
    sim = static_cast<CInstanceSim*>(registry->AddInstance(std::make_unique<CInstanceSim>(constants, 4)));
    OpenWindow();
    CVexaSimpleDlg* page = Page();
    CMyNewCb& combo = page->GetInstrumentCombo();
    ASSERT_EQ(combo.list.GetCount(), 1) << "the demo instrument is not listed";

    CExperimentInfo* info = page->GetExperimentData()->GetExpInfo();
    // Values that match no instrument are stored first, so finding SIM000002 afterwards proves
    // that the pick wrote it.
    info->SetInstrument(u"elsewhere");
    info->SetInstrumentSN(u"X");
    combo.SetCurSel(0, TRUE, FALSE);
    UiTestKit::Pump();
    EXPECT_EQ(page->ShownRegistryIndex(), 1);
    EXPECT_EQ(info->GetInstrumentSN(), u"SIM000002");
    EXPECT_EQ(page->GetCanRun(), 1);
    EXPECT_TRUE(page->GetRunStopButton().IsWindowEnabled());
}

TEST_F(CVexaSimpleDlgTest, TheSettingsPopupRefillsTheReportTemplatesOnlyWhenConfirmed)
{
    OpenWindow();
    CVexaSimpleDlg* page = Page();
    CReportTemplateData* templates = CPublicInfo::GetInstance()->GetReportTemplateData();
    // Cancel comes first: Lab A is already in the shared list, yet the page's combo must still
    // hold 0 entries. After OK on the second pass it holds both Lab A and Lab B, hence 2.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        templates->AddTemplate(0, answer == IDOK ? CString(u"Lab B") : CString(u"Lab A"));
        bool opened = false;
        // The answer is registered before the click, because the popup has opened and closed again
        // by the time Click returns. That is also why opened can be captured by reference.
        UiTestKit::AnswerDialog([&opened, answer](CDialog& dialog) {
            opened = dynamic_cast<CVexaSimpleSetDlg*>(&dialog) != nullptr;
            dialog.EndDialog(answer);
        });
        Click(page->GetSettingsButton());
        EXPECT_TRUE(opened);
        EXPECT_EQ(page->GetAssayPage().GetReportTemplateCombo().list.GetCount(), answer == IDOK ? 2 : 0);
    }
}

TEST_F(CVexaSimpleDlgTest, WhileARunGoesOnThePageIsReadOnlyAndCountsDown)
{
    OpenWindow();
    CVexaSimpleDlg* page = Page();
    CExperimentInfo* info = page->GetExperimentData()->GetExpInfo();
    // The display shows the planned seconds less those already run, so 3 and 0 give 00:00:03 as
    // soon as the run is marked.
    info->SetTotalSec(3);
    info->SetHasRunSec(0);
    MarkRunning(page);
    EXPECT_EQ(page->GetTimeStatic().GetWindowTextString(), u"00:00:03");
    EXPECT_EQ(page->GetRunStopButton().GetWindowTextString(), TextOf(5));
    EXPECT_FALSE(page->GetInstrumentCombo().enabled);
    EXPECT_FALSE(page->GetRefreshButton().IsWindowEnabled());
    EXPECT_EQ(page->GetAssayPage().mode, 2);
    EXPECT_EQ(page->GetSamplePage().mode, 2);
    // Four ticks against a plan of three seconds: the elapsed count goes on to 4, but 3 - 4 must
    // show as 00:00:00 and not as a negative time.
    const char16_t* shown[] = {u"00:00:02", u"00:00:01", u"00:00:00", u"00:00:00"};
    for (const char16_t* expected : shown) {
        Ticks(1);
        EXPECT_EQ(page->GetTimeStatic().GetWindowTextString(), expected);
    }
    EXPECT_EQ(info->GetHasRunSec(), 4) << "the run took longer than planned";

    // Ending the run raises one tip and unlocks the instrument list. The assay page goes from mode
    // 2 to mode 3, a state of its own for a finished run.
    EndRun(page);
    EXPECT_EQ(tips, std::vector<CString>{TextOf(157)});
    EXPECT_EQ(page->GetRunStopButton().GetWindowTextString(), TextOf(4));
    EXPECT_TRUE(page->GetInstrumentCombo().enabled);
    EXPECT_EQ(page->GetAssayPage().mode, 3);
}

// The catalogue is shared; a page switched to after another page moved an assay to the front
// must neither show the old order nor act on the assay that now stands at the clicked position.
TEST_F(CVexaSimpleDlgTest, EveryPageListsTheCatalogueInItsOrderAndARowActsOnTheAssayItNames)
{
    // Told apart by their cycle counts.
    const std::pair<const char16_t*, int> assays[] = {{u"Flu16", 16}, {u"Flu5", 5}, {u"RSV", 7}};
    for (const auto& [title, cycles] : assays) {
        const CLinkList<CSegItemInfo> protocol = TwoStepProtocol(cycles);
        AddAssay(title, &protocol);
    }
    OpenWindow();
    CVexaSimpleDlg* first = Page();
    CVexaIvdFileManagerDlg& strip = window->GetWorkDlg().GetVexaTabStrip();
    // The plus box of the tab strip opens another page and makes it current, so the next call of
    // Page returns the new one.
    UiTestKit::Click(&strip, strip.GetPlusBox().CenterPoint());
    UiTestKit::Pump();
    CVexaSimpleDlg* second = Page();
    ASSERT_NE(second, first);
    // The row that reads title, clicked as a user picks an assay by its name.
    auto clickRow = [](CVexaSimpleDlg* page, const CString& title) {
        CMyLstCtrl& list = page->GetAssayPage().GetList();
        const std::vector<CString> titles = Column(list, 2);
        // A title that is not listed gives the number of titles as its row, which the next line
        // stops before anything is clicked. ASSERT_LT leaves only this lambda, so the test itself
        // goes on to its own checks.
        const int row = static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
        ASSERT_LT(row, list.GetRowCount());
        UiTestKit::Click(&list, CPoint(list.m_rcCells.left + list.GetColumnX(2) + 20,
                                       list.m_rcCells.top + list.GetRowY(row) + 10));
        UiTestKit::Pump();
    };
    auto showPage = [this](CVexaSimpleDlg* page) {
        ASSERT_EQ(window->GetWorkDlg().SelectPage(page->GetPageId()), CWorkDlg::SELECT_OK);
        UiTestKit::Pump();
    };

    // Picking an assay asks one question. Even when it is answered No, the assay is taken and
    // moved to the front of the catalogue.
    AnswerTips(1, IDNO);
    clickRow(second, u"Flu5"); // to the front
    ASSERT_EQ(second->GetExperimentData()->GetTempateName(), u"Flu5");
    showPage(first);
    // NONE stays last while the assays move. The first column is numbered afresh from 1, so a
    // number names a position and not an assay.
    const std::vector<CString> moved = {u"Flu5", u"Flu16", u"RSV", u"NONE"};
    EXPECT_EQ(Column(first->GetAssayPage().GetList(), 2), moved);
    EXPECT_EQ(Column(first->GetAssayPage().GetList(), 1), (std::vector<CString>{u"1", u"2", u"3", u"4"}));
    AnswerTips(1, IDNO);
    // Flu16 now stands in row 1, behind Flu5. Acting on an outdated position would load another
    // protocol, which the cycle count of 16 below would give away.
    clickRow(first, u"Flu16");
    CExperimentData* chosen = first->GetExperimentData();
    EXPECT_EQ(chosen->GetTempateName(), u"Flu16");
    ASSERT_EQ(chosen->GetSegmentCount(), 1);
    EXPECT_EQ(chosen->GetSegment().GetAt(0)->m_nCycleNum, 16) << "the clicked assay's protocol";
    const std::vector<CString> again = {u"Flu16", u"Flu5", u"RSV", u"NONE"};
    EXPECT_EQ(Column(first->GetAssayPage().GetList(), 2), again);

    // The second page follows the first's move and keeps its own assay ticked; deleting the row
    // that reads RSV there deletes RSV.
    showPage(second);
    CMyLstCtrl& list = second->GetAssayPage().GetList();
    EXPECT_EQ(Column(list, 2), again);
    // Flu5 stood in row 0 after this page picked it, and the other page's pick pushed it to row 1.
    // The tick has to follow the assay, not the row number.
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1}) << "Flu5, this page's assay";
    second->GetAssayPage().SelectRow(2);
    AnswerTips(1, IDYES);
    // SendMessage returns only after the command is handled, so the question's answer must be set
    // beforehand and the lists can be read straight after.
    second->GetAssayPage().SendMessage(WM_COMMAND, MAKEWPARAM(CAssaySelDlg::IDC_DELETE_ASSAY, BN_CLICKED), 0);
    const std::vector<CString> left = {u"Flu16", u"Flu5", u"NONE"};
    EXPECT_EQ(Column(list, 2), left);
    // The first page was not brought to the front again, yet its list must have lost the row as
    // well.
    EXPECT_EQ(Column(first->GetAssayPage().GetList(), 2), left);
    EXPECT_FALSE(theApp.IsTemplateTitleUsed(u"RSV"));
}

} // namespace

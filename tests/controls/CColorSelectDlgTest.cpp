/*
 * Drives the colour picker as a real window owned by a recording page. The fixture shows it at
 * scale 1 for a fixed cell, then the tests check its rectangles, its title widths on several
 * screens, and what clicks do. A click on a colour row posts one message to the page and hides the
 * picker, while losing the focus hides it without a message. Messages are read from page.custom
 * after the queue has been pumped.
 */
#include "controls/CColorSelectDlg.h"
#include "controls/ScreenScale.h"

#include "KitTestSupport.h"
#include "controls/KitPainting.h"
#include "external/language/CLanguageInfo.h"
#include "tests/support-ui/ScreenCaseScope.h"
#include "tests/support/RestoreOnExit.h"

namespace {

// The picker at scale 1, serving row 7 and column 3 of the page.
class CColorSelectDlgTest : public KitTest
{
protected:
    // The scale factors are set before the picker is created, so the expected rectangles can be
    // given in plain pixels. The second top-level window is there to take the focus away from the
    // picker.
    void SetUp() override
    {
        KitTest::SetUp();
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
        ASSERT_TRUE(other.CreateTop(CRect(1500, 0, 1600, 100)));
        ASSERT_TRUE(picker.Create(CColorSelectDlg::kTemplate, &page));
        picker.m_nRow = 7;
        picker.m_nCol = 3;
        picker.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
    }
    void TearDown() override
    {
        picker.DestroyWindow();
        other.DestroyWindow();
        KitTest::TearDown();
    }
    void ClickAt(CPoint point)
    {
        UiTestKit::Click(&picker, point);
        UiTestKit::Pump();
    }
    CColorSelectDlg picker{&page};
    RecordingPage other;
};

TEST_F(CColorSelectDlgTest, LaysTheGroupsOutUnderTheirTitles)
{
    CRect window;
    picker.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 255);
    EXPECT_EQ(window.Height(), 275);
    // Ten swatches of 20 pixels with 5 between them span 10 * 25 - 5 = 245, from x 5 to 250. The
    // extra row has six, 6 * 25 - 5 = 145, so it ends at 150. The tint grid is five rows of 20
    // with no gap between rows.
    EXPECT_EQ(picker.m_rcHit[CColorSelectDlg::kThemeRow], CRect(5, 35, 250, 55));
    EXPECT_EQ(picker.m_rcHit[CColorSelectDlg::kTintGrid], CRect(5, 60, 250, 160));
    EXPECT_EQ(picker.m_rcHit[CColorSelectDlg::kStandardRow], CRect(5, 192, 250, 212));
    EXPECT_EQ(picker.m_rcHit[CColorSelectDlg::kExtraRow], CRect(5, 244, 150, 264));

    // The corners outside the rounded frame carry nothing over from an earlier showing.
    const CImage image = UiTestKit::Render(&picker);
    for (CPoint corner : {CPoint(0, 0), CPoint(254, 0), CPoint(0, 274), CPoint(254, 274)}) {
        EXPECT_EQ(image.GetPixel(corner.x, corner.y), RGB(255, 255, 255)) << corner.x << "," << corner.y;
    }
}

// "Theme colo" and "Standard col" at 1280: each group's title reads whole on each screen.
TEST_F(CColorSelectDlgTest, EveryTitleReadsWholeOnEachScreenInBothLanguages)
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    const int ids[3] = {CColorSelectDlg::kTitleThemeId, CColorSelectDlg::kTitleStandardId,
                        CColorSelectDlg::kTitleOtherId};
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        // The scope comes before the dialog, so the dialog is created under this screen's settings
        // and destroyed before they are released.
        const ScreenCaseScope onScreen(screen);
        CColorSelectDlg scaled{&page};
        ASSERT_TRUE(scaled.Create(CColorSelectDlg::kTemplate, &page));
        CRect window;
        scaled.GetWindowRect(&window);
        for (int i = 0; i < 3; ++i) {
            const CString title = language->GetText(ids[i]);
            EXPECT_LE(KitTextWidth(scaled.font, title), scaled.m_rcTitles[i].Width()) << title.ToUtf8();
            EXPECT_LE(scaled.m_rcTitles[i].right, window.Width());
        }
        scaled.DestroyWindow();
    }
}

TEST_F(CColorSelectDlgTest, PickingPostsTheColourAndTheCellThenHides)
{
    const struct
    {
        // Points are built as left edge + column * 25 + half a swatch. Column 3 of tint row 2 is
        // therefore x 5 + 75 + 10 = 90 and y 60 + 40 + 10 = 110. A COLORREF keeps red in its low
        // byte, so 0xFF548DD4 is expected as 0xD48D54.
        CPoint point;
        COLORREF colour;
    } picks[] = {
        {{5 + 3 * 25 + 10, 60 + 2 * 20 + 10}, 0xD48D54}, // tint row 2, column 3: 0xFF548DD4
        {{5 + 20 + 2, 45}, 0},                           // between two theme swatches: black
        {{5 + 1 * 25 + 10, 202}, 0x0000FF},              // standard red
        {{5 + 5 * 25 + 10, 254}, 0x9191FA},              // the last extra colour
    };
    for (const auto& p : picks) {
        page.custom.clear();
        // The previous pick hid the picker, so it has to be shown again before each click.
        picker.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        ClickAt(p.point);
        ASSERT_EQ(page.custom.size(), 1u) << p.point.x << "," << p.point.y;
        EXPECT_EQ(page.custom[0].message, CColorSelectDlg::kColourChosen);
        EXPECT_EQ(page.custom[0].wParam, p.colour);
        // The column is in the high word and the row in the low word: column 3 and row 7 give
        // 0x00030007.
        EXPECT_EQ(page.custom[0].lParam, 0x00030007);
        EXPECT_FALSE(picker.IsWindowVisible());
    }
}

TEST_F(CColorSelectDlgTest, ClicksOutsideTheSwatchesAndLosingTheFocusPostNothing)
{
    ClickAt(CPoint(100, 270)); // below the extra row
    EXPECT_TRUE(picker.IsWindowVisible());
    ClickAt(CPoint(200, 254)); // right of the six extra colours
    EXPECT_TRUE(picker.IsWindowVisible());
    // Moving the focus to another window closes the picker as a cancel: it hides, but the page
    // hears nothing.
    other.SetFocus();
    UiTestKit::Pump();
    EXPECT_FALSE(picker.IsWindowVisible());
    EXPECT_TRUE(page.custom.empty());
}

} // namespace

// The shared pop-up look over a page of a known colour: what lies beneath shows darkened (not
// black, not darkened again by later erasures), the card and a dialog's own captions on top.

#include "controls/PopupCard.h"

#include "KitTestSupport.h"
#include "platform/CDialog.h"
#include "platform/DesktopFunctions.h"

namespace {

// Three different channel values, so a swapped or unevenly dimmed channel shows up in the
// comparison.
constexpr COLORREF kUnder = RGB(200, 100, 40);
constexpr COLORREF kCaption = RGB(255, 0, 0);

class ColouredPage : public RecordingPage
{
protected:
    BOOL OnEraseBkgnd(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, kUnder);
        return TRUE;
    }
};

// A dialog painting its card and a caption block the way the program's pop-ups do.
class CardDialog : public CDialogEx
{
public:
    explicit CardDialog(CWnd* parent) : CDialogEx(130, parent) {}
    // Set in OnInitDialog and read by the test to place its sample points.
    CRect card;

protected:
    BOOL OnInitDialog() override
    {
        CDialogEx::OnInitDialog();
        // The window gets its final size first, because the card is centred in it.
        CoverWorkArea(*this);
        card = CentredCard(*this, 400, 300);
        return TRUE;
    }
    BOOL OnEraseBkgnd(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        tagPopupCard look;
        look.card = card;
        look.titleHeight = 40;
        look.cornerRadius = 10.0f;
        // The caption block spans 20 to 50 across and 100 to 130 down inside the card, so the
        // test's sample at 30, 110 falls within it.
        PaintPopupCard(pDC, client, m_backdrop, look, [this](CDC& dc) {
            dc.FillSolidRect(card.left + 20, card.top + 100, 30, 30, kCaption);
        });
        return TRUE;
    }

private:
    // Kept for the dialog's lifetime so that a later erase gets the same snapshot; a local one
    // would start afresh each time.
    KitSnapshot m_backdrop;
};

class PopupCardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        SetScreenMetricsForTesting(800, 600, RECT{0, 0, 800, 560});
        // The page fills the work area, so it lies beneath the dialog at the sampled corner too.
        ASSERT_TRUE(page.CreateTop(CRect(0, 0, 800, 560)));
    }
    void TearDown() override
    {
        page.DestroyWindow();
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        UiTestKit::Pump();
        // Read last, after the page is gone and messages are pumped, to catch problems raised
        // during tear-down as well.
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }

    ColouredPage page;
};

TEST_F(PopupCardTest, ThePageBeneathShowsDarkenedOnceWithTheCardAndCaptionsOnTop)
{
    // Queued first, because DoModal does not return until this callback ends the dialog.
    UiTestKit::AnswerDialog([](CDialog& shown) {
        auto& dialog = static_cast<CardDialog&>(shown);
        UiTestKit::Pump();
        auto expectDimmed = [](COLORREF pixel) {
            // Red 200 becomes 200 * 223 / 255 = 174, green 87 and blue 34.
            EXPECT_NEAR(GetRValue(pixel), GetRValue(kUnder) * 223 / 255, 2);
            EXPECT_NEAR(GetGValue(pixel), GetGValue(kUnder) * 223 / 255, 2);
            EXPECT_NEAR(GetBValue(pixel), GetBValue(kUnder) * 223 / 255, 2);
        };
        CImage first = UiTestKit::Render(&dialog);
        expectDimmed(first.GetPixel(10, 10));
        EXPECT_EQ(first.GetPixel(dialog.card.left + 200, dialog.card.top + 5), RGB(0x06, 0x91, 0x9D));
        EXPECT_EQ(first.GetPixel(dialog.card.left + 200, dialog.card.top + 200), RGB(255, 255, 255));
        EXPECT_EQ(first.GetPixel(dialog.card.left + 30, dialog.card.top + 110), kCaption);
        // Forces a second erase. Darkening the already darkened page would take red from 174 to
        // about 152, far outside the tolerance of 2.
        dialog.Invalidate();
        UiTestKit::Pump();
        expectDimmed(UiTestKit::Render(&dialog).GetPixel(10, 10));
        dialog.EndDialog(IDCANCEL);
    });
    CardDialog dialog(&page);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace

/*
 * Opens the message box in its various kinds and checks its results, captions and layout. The call
 * that shows a box blocks until it ends, so a test first registers an answer, which then runs
 * while the box is open, looks at it and closes it. The fixture's Answer copies what it sees into
 * fixture fields, and the test compares these once the call has returned. The screen size is fixed
 * and the language table loaded beforehand, so that positions and captions are known. One test
 * asks from a worker thread while the test thread serves the box.
 */
#include "controls/CMyGeneTipDlg.h"

#include "KitTestSupport.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"

#include <atomic>
#include <thread>

namespace {

class CMyGeneTipDlgTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // A fixed screen with a work area of 1920 x 1030 makes the pixel positions below
        // independent of the machine running the tests.
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        CLanguageInfo::GetInstance()->InitLanguageText(
            CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    }
    void TearDown() override
    {
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        KitTest::TearDown();
    }

    // Answers the next box by clicking a button (0 none) or pressing a key.
    void Answer(UINT buttonId, UINT key = 0)
    {
        // The answer must be registered before the box is shown. It keeps a pointer to the fixture
        // and overwrites the seen fields each time, so they describe the latest box only.
        UiTestKit::AnswerDialog([this, buttonId, key](CDialog& dialog) {
            // The cast is unchecked, so an answer made here may only meet a CMyGeneTipDlg.
            auto& box = static_cast<CMyGeneTipDlg&>(dialog);
            seenFirst = box.firstButton.IsWindowVisible();
            seenSecond = box.secondButton.IsWindowVisible();
            seenThird = box.thirdButton.IsWindowVisible();
            firstCaption = box.firstButton.GetWindowTextString();
            captions = firstCaption + u"/" + box.secondButton.GetWindowTextString() + u"/" +
                       box.thirdButton.GetWindowTextString();
            if (buttonId) {
                CWnd* button = box.GetDlgItem(static_cast<int>(buttonId));
                CRect rect;
                button->GetWindowRect(&rect);
                // The button's rectangle is in screen coordinates, while the click is sent to the
                // box in the box's own.
                box.ScreenToClient(&rect);
                UiTestKit::Click(&box, rect.CenterPoint());
            } else if (key) {
                UiTestKit::PressKey(key);
            }
            // If the click or key did not end the box, it is closed with -5. No caller expects
            // that value, so the test fails with a wrong result instead of waiting for ever.
            if (!box.HasEnded()) {
                box.EndDialog(-5);
            }
        });
    }

    bool seenFirst = false;
    bool seenSecond = false;
    bool seenThird = false;
    CString firstCaption;
    CString captions;
};

TEST_F(CMyGeneTipDlgTest, ButtonsAndKeysGiveTheResultsCallersCompareWith)
{
    struct Case
    {
        int kind;
        UINT button;
        UINT key;
        int result;
        bool first;
        bool second;
        int caption;
    };
    // Enter and Esc both give IDCANCEL for kind 1, so only a click on the button confirms. Kind 2
    // adds a second button and returns IDYES for the first. Kind 4 shows neither button, yet the
    // hidden first one still has caption 149.
    const Case cases[] = {
        {1, CMyGeneTipDlg::kFirstButtonId, 0, IDOK, true, false, 149},
        {1, 0, VK_ESCAPE, IDCANCEL, true, false, 149},
        {1, 0, VK_RETURN, IDCANCEL, true, false, 149},
        {3, CMyGeneTipDlg::kFirstButtonId, 0, IDOK, true, false, 149},
        {2, CMyGeneTipDlg::kFirstButtonId, 0, IDYES, true, true, 151},
        {2, CMyGeneTipDlg::kSecondButtonId, 0, IDCANCEL, true, true, 151},
        {2, 0, VK_ESCAPE, IDCANCEL, true, true, 151},
        {4, 0, VK_ESCAPE, IDCANCEL, false, false, 149},
    };
    for (const Case& c : cases) {
        Answer(c.button, c.key);
        EXPECT_EQ(ShowTipOfType(&page, u"Save the changes?", c.kind), c.result) << "kind " << c.kind;
        EXPECT_EQ(seenFirst, c.first) << "kind " << c.kind;
        EXPECT_EQ(seenSecond, c.second) << "kind " << c.kind;
        EXPECT_EQ(firstCaption, CLanguageInfo::GetInstance()->GetText(c.caption));
    }
}

TEST_F(CMyGeneTipDlgTest, TheSaveQuestionOffersSaveDontSaveAndCancel)
{
    // Here the second button returns IDNO, while in the two-button question above it returns
    // IDCANCEL. Esc counts as the third button, Cancel.
    const struct
    {
        UINT button;
        UINT key;
        int result;
    } cases[] = {
        {CMyGeneTipDlg::kFirstButtonId, 0, IDYES},
        {CMyGeneTipDlg::kSecondButtonId, 0, IDNO},
        {CMyGeneTipDlg::kThirdButtonId, 0, IDCANCEL},
        {0, VK_ESCAPE, IDCANCEL},
    };
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    for (const auto& c : cases) {
        Answer(c.button, c.key);
        EXPECT_EQ(ShowSaveQuestion(u"Save the changes?"), c.result) << c.button << " " << c.key;
        EXPECT_TRUE(seenFirst && seenSecond && seenThird);
        // Joining the captions with slashes checks the three texts and their order in one
        // comparison.
        EXPECT_EQ(captions,
                  language->GetText(1594) + u"/" + language->GetText(1595) + u"/" + language->GetText(150));
    }
}

TEST_F(CMyGeneTipDlgTest, TheFreeFunctionsShowTheirKinds)
{
    // An answer serves only the next box, so each call below needs its own.
    Answer(CMyGeneTipDlg::kFirstButtonId);
    EXPECT_EQ(ShowTip(u"Done."), IDOK);
    Answer(CMyGeneTipDlg::kFirstButtonId);
    EXPECT_EQ(ShowWarning(u"Lid open."), IDOK);
    Answer(CMyGeneTipDlg::kFirstButtonId);
    EXPECT_EQ(ShowQuery(u"Resume?"), IDYES);
    EXPECT_TRUE(seenSecond);
}

TEST_F(CMyGeneTipDlgTest, AQueryFromAWorkerThreadIsAnsweredOnTheUserInterfaceThread)
{
    Answer(CMyGeneTipDlg::kFirstButtonId);
    // 0 means not answered yet, which works because IDYES is not 0. The value is atomic because
    // the worker writes it while this thread polls it.
    std::atomic<int> result{0};
    std::thread worker([&] { result = ShowQuery(u"Resume the interrupted run?"); });
    // The worker waits for this thread to show its box: served for as long as a loaded machine
    // takes, it always returns before the join.
    UiTestKit::PumpUntil([&] { return result.load() != 0; }, INFINITE);
    worker.join();
    EXPECT_EQ(result, IDYES);
}

TEST_F(CMyGeneTipDlgTest, TheCardSitsCentredOverTheDimmedWorkArea)
{
    page.MoveWindow(0, 0, 1920, 1030);
    // Read before the box opens, as the undimmed colour to compare with. The page was enlarged to
    // the work area so that it lies under this point.
    const COLORREF under = PixelOf(page, 100, 100);
    UiTestKit::AnswerDialog([under](CDialog& dialog) {
        auto& box = static_cast<CMyGeneTipDlg&>(dialog);
        UiTestKit::Pump();
        CRect window;
        box.GetWindowRect(&window);
        EXPECT_EQ(window, CRect(0, 0, 1920, 1030));
        CRect first;
        box.firstButton.GetWindowRect(&first);
        // The card's corner is (720, 305), which centres a card of 480 x 420: (1920 - 480) / 2 =
        // 720 and (1030 - 420) / 2 = 305. The first button is 90 x 40, at (342, 356) within the
        // card.
        EXPECT_EQ(first, CRect(720 + 342, 305 + 356, 720 + 432, 305 + 396));
        CImage image = UiTestKit::Render(&box);
        EXPECT_EQ(image.GetPixel(720 + 240, 305 + 5), RGB(0x06, 0x91, 0x9D)); // title bar
        EXPECT_EQ(image.GetPixel(720 + 20, 305 + 100), RGB(255, 255, 255));   // card body
        const COLORREF dimmed = image.GetPixel(100, 100);
        // The dimming keeps 223/255 of a channel, so 200 becomes 174 in whole numbers. The
        // tolerance of 2 allows for rounding.
        EXPECT_NEAR(GetRValue(dimmed), GetRValue(under) * 223 / 255, 2);
        EXPECT_NEAR(GetGValue(dimmed), GetGValue(under) * 223 / 255, 2);
        box.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(ShowTipOfType(&page, u"Done.", 1), IDCANCEL);
}

// On a screen scaled more across than down (1280 x 1024: x 0.667, y 0.944) the tip, question and
// warning icons keep their round or triangular shape: a square in the middle of the designed box.
TEST_F(CMyGeneTipDlgTest, TheIconKeepsItsShapeOnAnUnevenlyScaledScreen)
{
    SetScreenMetricsForTesting(1280, 1024, RECT{0, 0, 1280, 974});
    g_dScaleX = 1280.0 / 1920.0;
    g_dScaleY = 974.0 / 1030.0;
    // The mean has to follow the two factors by hand. Here it is about (0.667 + 0.946) / 2 =
    // 0.806.
    g_dScaleMean = (g_dScaleX + g_dScaleY) / 2.0;
    for (int kind = 1; kind <= 3; ++kind) {
        UiTestKit::AnswerDialog([kind](CDialog& dialog) {
            auto& box = static_cast<CMyGeneTipDlg&>(dialog);
            CRect icon;
            box.iconLabel.GetWindowRect(&icon);
            box.ScreenToClient(&icon);
            const CRect card = CentredCard(box, box.cardWidth, box.cardHeight);
            // The designed area is 60 x 61 at (56, 180) in the card, or about 40 x 58 on this
            // screen. The icon may be at most 40 wide and must share the area's centre.
            const CPoint designedCentre(card.left + ScaleX(56) + ScaleX(60) / 2,
                                        card.top + ScaleY(180) + ScaleY(61) / 2);
            EXPECT_NEAR(icon.Width(), icon.Height(), 1) << kind;
            EXPECT_LE(icon.Width(), ScaleX(60)) << kind;
            EXPECT_NEAR(icon.CenterPoint().x, designedCentre.x, 1) << kind;
            EXPECT_NEAR(icon.CenterPoint().y, designedCentre.y, 1) << kind;
            box.EndDialog(IDCANCEL);
        });
        ShowTipOfType(&page, u"Done.", kind);
    }
    // The factors are globals, so they are set back to the full-size design at the end.
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
}

TEST_F(CMyGeneTipDlgTest, LongTextsShrinkThenWrap)
{
    struct Case
    {
        const char16_t* text;
        BOOL singleLine;
        int height;
    };
    // The short text stays on one line at height 20. The long one is wrapped and ends at height
    // 19.
    const Case cases[] = {{u"Short.", 1, 20},
                          {u"A text long enough to need many lines in the box, wrapped at word boundaries "
                           u"and centred vertically in its area.",
                           0, 19}};
    for (const Case& c : cases) {
        // Capturing by reference works because ShowTip returns only after the box has ended, while
        // the row is still in scope.
        UiTestKit::AnswerDialog([&](CDialog& dialog) {
            auto& box = static_cast<CMyGeneTipDlg&>(dialog);
            EXPECT_EQ(box.textLabel.singleLine, c.singleLine);
            EXPECT_EQ(box.textLabel.fontHeight, c.height);
            box.EndDialog(IDCANCEL);
        });
        ShowTip(c.text);
    }
}

} // namespace

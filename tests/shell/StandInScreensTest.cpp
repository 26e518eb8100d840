// The main windows as a person sees them: each one rendered during a real start-up and checked
// for the pictures it draws (background, logo, icons), compared with the program's own image
// files. With AMPLORA_SCREENS_DIR set, the renders are saved there as PNG to look at.

#include "ScreenCheckSupport.h"
#include "StartupTestSupport.h"
#include "platform/CImage.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"
#include "simple/CVexaIvdDlg.h"

#include <cstdlib>

namespace {

using namespace screencheck;

struct MainWindowCase
{
    const char16_t* user;
    const char* shot;
};

TEST_F(StartupTest, MainWindowsShowTheirBandsIconsAndLogo)
{
    const MainWindowCase cases[] = {{u"admin", "main-window"}, {u"user", "simplified-main-window"}};
    for (const MainWindowCase& c : cases) {
        SCOPED_TRACE(c.shot);
        // The windows read the logged-in user from the program's own application object.
        CAmploraApp& app = theApp;
        AnswerLogin(c.user, u"580739");
        AnswerStartPage();
        AnswerMainWindow(0, [&c](CDialog& window) {
            const CImage shot = UiTestKit::Render(&window);
            Keep(shot, c.shot);
            ASSERT_EQ(shot.GetWidth(), 1920);
            ASSERT_EQ(shot.GetHeight(), 1030);
            CRect logo;
            if (auto* full = dynamic_cast<CAmploraDlg*>(&window)) {
                logo = full->LogoRect();
                // The header's gradient runs from the theme's teal to a lighter one.
                const COLORREF left = shot.GetPixel(2, 60);
                const COLORREF right = shot.GetPixel(1917, 60);
                EXPECT_LE(ColourDistance(left, RGB(0x06, 0x91, 0x9D)), 12);
                EXPECT_GT(GetBValue(right), GetBValue(left));
                // Navigation icons in the header, page icons in the white panel below it.
                EXPECT_GT(ShareUnlike(shot, CRect(29, 22, 53, 46), left), 0.05);
                // The user's name with its icon.
                EXPECT_GT(ShareUnlike(shot, CRect(1223, 20, 1239, 41), shot.GetPixel(1220, 8)), 0.05);
                EXPECT_GT(ShareUnlike(shot, CRect(1247, 20, 1313, 41), shot.GetPixel(1220, 8)), 0.05);
                const int secondPage = 65 + 68 + 60 + 26;
                EXPECT_GT(
                    ShareUnlike(shot, CRect(56, secondPage + 6, 80, secondPage + 30), RGB(255, 255, 255)),
                    0.05);
            } else {
                auto& simple = dynamic_cast<CVexaIvdDlg&>(window);
                logo = simple.LogoRect();
                EXPECT_LE(ColourDistance(shot.GetPixel(10, 20), RGB(0x06, 0x91, 0x9D)), 16);
                EXPECT_LE(ColourDistance(shot.GetPixel(1890, 30), RGB(0x1D, 0x97, 0xC4)), 48);
                EXPECT_EQ(shot.GetPixel(1, 500), RGB(0x60, 0x68, 0x6F)); // the border
            }
            // The logo, its teal mark and its dark name, sits in its 76 x 40 slot of the tab strip.
            ASSERT_EQ(logo.Width(), 76);
            ASSERT_EQ(logo.Height(), 40);
            EXPECT_GT(ShareTeal(shot, logo), 0.03);
            EXPECT_GT(ShareUnlike(shot, logo, RGB(255, 255, 255)), 0.08);
        });
        app.InitInstance();
        app.ExitInstance();
    }
}

} // namespace

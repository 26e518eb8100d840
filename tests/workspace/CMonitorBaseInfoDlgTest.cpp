// The run monitor's state panel on both screens and in both languages: every caption is drawn
// whole and clear of its value, and every value has room for its longest text. The fonts follow
// the mean of both screen scales, the design widths only the horizontal one, so on a narrow
// screen the design alone leaves "Remaining tim" and "09:32:1".

#include "workspace/CMonitorBaseInfoDlg.h"

#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CClientDC.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "shell/CAmploraApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The language, the screen metrics and the scale factors outlive a test, so SetUp loads the texts
// anew and TearDown puts the rest back. A test that ran next would otherwise start in Chinese and
// with the factors of the 1280 screen.
class CMonitorBaseInfoDlgTest : public testing::Test
{
public:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
    }

    void TearDown() override
    {
        // Pumped before the problems are taken, so that what the waiting messages report still
        // counts against this test.
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    }
};

// The width in pixels of the text on one line in the given font. Window and font set are separate
// parameters, but callers pass one object for both, as the panel and its labels are each a window
// and a font set.
int TextWidth(CWnd& window, CFontSet& fonts, const CString& text)
{
    CClientDC dc(&window);
    // GetTextExtent measures with the selected font. The old one goes back before the device
    // context ends, so that it doesn't keep hold of a font owned by the window.
    CFont* old = dc.SelectObject(&fonts.font);
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

TEST_F(CMonitorBaseInfoDlgTest, CaptionsAndValuesFitOnBothScreensInBothLanguages)
{
    struct Screen
    {
        int width;
        int height;
        int panelWidth; // the panel's size in the run monitor on that screen
        int panelHeight;
    };
    // Against the first screen, the second is 0.67 as wide and 0.95 as high. Fonts that follow the
    // mean shrink to about 0.81, more slowly than the widths, so the second screen is the tight
    // one.
    const Screen screens[] = {{1920, 1080, 867, 369}, {1280, 1024, 577, 350}};
    const int languages[] = {CLanguageInfo::kEnglish, CLanguageInfo::kChinese};
    // In the order of eValue, because the loops below use one index for the text and the value.
    const CString longest[CMonitorBaseInfoDlg::kValueCount] = {
        u"2026-12-18 09:32:19", u"2026-12-18 09:33:11", u"105.0℃", u"105.0℃", u"00:36:48", u"00:36:48",
    };
    for (const Screen& screen : screens) {
        for (int language : languages) {
            SCOPED_TRACE(std::to_string(screen.width) +
                         (language == CLanguageInfo::kEnglish ? " en" : " zh"));
            // Metrics, scales and language are set before the panel is made, and a new panel is
            // made for each combination, so its fonts and captions come from this screen and
            // language.
            SetScreenMetricsForTesting(screen.width, screen.height, RECT{0, 0, screen.width, screen.height});
            theApp.InitScreenMetrics();
            CLanguageInfo::GetInstance()->SetLanguage(language);
            CMonitorBaseInfoDlg panel;
            ASSERT_TRUE(panel.Create(129, nullptr));
            panel.MoveWindow(0, 0, screen.panelWidth, screen.panelHeight);
            for (int v = 0; v < CMonitorBaseInfoDlg::kValueCount; ++v) {
                const auto value = static_cast<CMonitorBaseInfoDlg::eValue>(v);
                panel.SetValue(value, longest[v]);
            }
            UiTestKit::Pump();
            for (int v = 0; v < CMonitorBaseInfoDlg::kValueCount; ++v) {
                const auto value = static_cast<CMonitorBaseInfoDlg::eValue>(v);
                const CString caption = CMonitorBaseInfoDlg::GetCaption(value);
                SCOPED_TRACE(caption.ToUtf8());
                const CRect captionRect = panel.GetCaptionRect(value);
                EXPECT_GE(captionRect.Width(), TextWidth(panel, panel, caption)) << "the caption is cut";
                CMyStatic& label = panel.GetLabel(value);
                CRect labelRect;
                label.GetWindowRect(&labelRect);
                // GetWindowRect answers in screen coordinates and the caption's rectangle is in
                // the panel's own, so the label is converted before the two are compared.
                panel.ScreenToClient(&labelRect);
                // Equality passes: the right edge of a rectangle lies just outside it, so a value
                // may start exactly where its caption ends.
                EXPECT_GE(labelRect.left, captionRect.right) << "the value covers its caption";
                EXPECT_GE(labelRect.Width(), TextWidth(label, label, longest[v])) << "the value is cut";
                EXPECT_LE(labelRect.right, screen.panelWidth) << "the value leaves the panel";
            }
            panel.DestroyWindow();
        }
    }
}

} // namespace

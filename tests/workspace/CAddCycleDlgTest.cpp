// The add-cycle dialog: its range check on the segment's new total (in 64 bits, so an entry
// read as INT_MAX is refused rather than wrapped), what OK and Cancel leave for the caller.

#include "workspace/CAddCycleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

class CAddCycleDlgTest : public testing::Test
{
public:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        language->SetLanguage(CLanguageInfo::kEnglish);
    }
    void TearDown() override
    {
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    }

    // Runs the dialog on a segment of `cycles` cycles, types `entry` and presses OK; when a
    // refusal is expected it is answered and the dialog cancelled. Returns the dialog's result.
    int Run(int cycles, const CString& entry, bool refusal, int& countToAdd, std::vector<CString>& warnings)
    {
        tagSegEditPara para;
        para.strSegName = u"Segment1";
        para.nCycleNum = cycles;
        CAddCycleDlg dialog(para);
        UiTestKit::AnswerDialog([&](CDialog& shown) {
            auto& added = dynamic_cast<CAddCycleDlg&>(shown);
            added.GetCountEdit().SetText(entry, FALSE);
            if (refusal) {
                UiTestKit::AnswerDialog([&](CDialog& box) {
                    warnings.push_back(dynamic_cast<CMyGeneTipDlg&>(box).textLabel.GetWindowTextString());
                    box.EndDialog(IDOK);
                });
            }
            added.SendMessage(WM_COMMAND, MAKEWPARAM(CAddCycleDlg::IDC_OK, BN_CLICKED), 0);
            if (refusal) {
                added.SendMessage(WM_COMMAND, MAKEWPARAM(CAddCycleDlg::IDC_CANCEL, BN_CLICKED), 0);
            }
        });
        const int result = static_cast<int>(dialog.DoModal());
        countToAdd = dialog.GetCountToAdd();
        return result;
    }
};

TEST_F(CAddCycleDlgTest, TheNewTotalMustStayWithinOneTo999)
{
    struct tagCase
    {
        int cycles;
        const char16_t* entry;
        int result;
        int count;
        const char16_t* message = nullptr; // a refusal other than the total's range
    };
    const tagCase cases[] = {
        {995, u"4", IDOK, 4},
        {995, u"5", IDCANCEL, 0},
        {995, u"-994", IDOK, -994},
        {995, u"-995", IDCANCEL, 0},
        {40, u"  +7", IDOK, 7},
        {40, u"1e1", IDOK, 10},
        {40, u"７", IDOK, 7},
        {40, u"-0", IDOK, 0},
        {40, u"1e3", IDCANCEL, 0},
        {1, u"-2147483648", IDCANCEL, 0},
        // Text that is not one whole number is refused as such, never read as its prefix or 0.
        {40, u"", IDCANCEL, 0, u"Cycles to add: enter a number."},
        {40, u"abc", IDCANCEL, 0, u"Cycles to add: \"abc\" is not a whole number."},
        {40, u"nan", IDCANCEL, 0, u"Cycles to add: \"nan\" is not a whole number."},
        {40, u"inf", IDCANCEL, 0, u"Cycles to add: \"inf\" is not a whole number."},
        {40, u"1e999", IDCANCEL, 0, u"Cycles to add: \"1e999\" is not a whole number."},
        {40, u"50,5", IDCANCEL, 0, u"Cycles to add: \"50,5\" is not a whole number."},
        {40, u"2.5", IDCANCEL, 0, u"Cycles to add: \"2.5\" is not a whole number."},
        {40, u"99999999999", IDCANCEL, 0, u"Cycles to add: \"99999999999\" is not a whole number."},
    };
    CString refusal;
    refusal.Format(CLanguageInfo::GetInstance()->GetText(438), 1, 999);
    for (const tagCase& c : cases) {
        SCOPED_TRACE(CString(c.entry).ToUtf8() + " on " + std::to_string(c.cycles));
        std::vector<CString> warnings;
        int count = -1;
        EXPECT_EQ(Run(c.cycles, c.entry, c.result != IDOK, count, warnings), c.result);
        EXPECT_EQ(count, c.count);
        const CString expected = c.message != nullptr ? CString(c.message) : refusal;
        EXPECT_EQ(warnings, c.result == IDOK ? std::vector<CString>{} : std::vector<CString>{expected});
    }
}

TEST_F(CAddCycleDlgTest, TheSumCannotWrapAround)
{
    EXPECT_EQ(CAddCycleDlg::CheckAddedCycles(998, INT_MAX), 438);
    EXPECT_EQ(CAddCycleDlg::CheckAddedCycles(INT_MAX, INT_MIN), 438);
    EXPECT_EQ(CAddCycleDlg::CheckAddedCycles(INT_MAX, INT_MIN + 2), 0);
}

} // namespace

/*
 * Opens the segment edit dialog with a scripted user and checks which names and cycle counts Save
 * accepts, how it refuses the others, and where the card is drawn. The script is handed to
 * AnswerDialog before DoModal, because DoModal returns only once the script has ended the dialog.
 * The fixture's tips list collects what a refused save says, and it is cleared before each table
 * row so that rows stay independent.
 */
#include "ProtocolViewTestSupport.h"

#include "workspace/CMySegEditDlg.h"

namespace {

using CMySegEditDlgTest = ProtocolViewTest;

// The cycle count is read whole first: text that is not one whole number is refused with the
// field's name; a number then meets its rule.
TEST_F(CMySegEditDlgTest, SaveChecksTheNameThenTheCycles)
{
    // Neither 0, which means saved, nor a rule's number, yet still non-zero, so such a row also
    // expects exactly one tip.
    constexpr int kNotANumber = -1;
    struct Case
    {
        const char16_t* name;
        const char16_t* cycles;
        int melt;
        int rule; // 0: saved
        int savedCycles;
    };
    // The row with an empty name and 0 cycles breaks both rules and expects the name's text, which
    // fixes the order of the checks. 1e2 is read as 100 and saved; 1e3 is read as 1000 and refused
    // just as a typed 1000 is.
    const Case cases[] = {
        {u"Twenty characters ok", u"999", 0, 0, 999},
        {u"Twenty-one characters", u"5", 0, RULE_TEXT_SEGMENT_NAME, 0},
        {u"", u"0", 0, RULE_TEXT_SEGMENT_NAME, 0},
        {u"A", u"0", 0, RULE_TEXT_CYCLES, 0},
        {u"A", u"1000", 0, RULE_TEXT_CYCLES, 0},
        {u"A", u"1e2", 0, 0, 100},
        {u"A", u"１２", 0, 0, 12},
        {u"A", u"12abc", 0, kNotANumber, 0},
        {u"A", u"", 0, kNotANumber, 0},
        {u"A", u"nan", 0, kNotANumber, 0},
        {u"A", u"inf", 0, kNotANumber, 0},
        {u"A", u"1e999", 0, kNotANumber, 0},
        {u"A", u"50,5", 0, kNotANumber, 0},
        {u"A", u"1e3", 0, RULE_TEXT_CYCLES, 0},
        {u"A", u"-0", 0, RULE_TEXT_CYCLES, 0},
        {u"Melt", nullptr, 1, 0, 1}, // the count is shown disabled and returned as it was
    };
    for (const Case& c : cases) {
        tagSegEditPara para;
        para.strSegName = u"Segment1";
        para.nCycleNum = 1;
        para.bMelt = c.melt;
        CMySegEditDlg dialog(para, &host);
        bool disabled = false;
        UiTestKit::AnswerDialog([&](CDialog&) {
            dialog.nameEdit.SetText(c.name, TRUE);
            if (c.cycles != nullptr) {
                dialog.cycleEdit.SetText(c.cycles, TRUE);
            }
            disabled = !dialog.cycleEdit.enabled;
            dialog.SendMessage(WM_COMMAND, CMySegEditDlg::kSaveId, 0);
            // A refused save leaves the dialog open, and DoModal would then not return. Ending it
            // with IDCANCEL also lets the result tell a refusal from a save.
            if (!dialog.HasEnded()) {
                dialog.EndDialog(IDCANCEL);
            }
        });
        tips.clear();
        AnswerTips(c.rule != 0 ? 1 : 0);
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(disabled, c.melt != 0);
        if (c.rule == 0) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.GetSegName(), CString(c.name));
            EXPECT_EQ(dialog.GetCycleNum(), c.savedCycles);
            EXPECT_TRUE(tips.empty());
        } else {
            EXPECT_EQ(result, IDCANCEL);
            ASSERT_EQ(tips.size(), 1u);
            if (c.rule == kNotANumber) {
                // Searching backwards from position 0 can match only at the start, so this asks
                // whether the tip begins with the field's name.
                EXPECT_EQ(tips[0].rfind("Cycles: ", 0), 0u) << tips[0];
            } else {
                EXPECT_EQ(tips[0], Rule(c.rule));
            }
        }
    }
}

TEST_F(CMySegEditDlgTest, TheCardSitsCentredWithItsFields)
{
    tagSegEditPara para;
    para.strSegName = u"Segment2";
    para.nCycleNum = 45;
    CMySegEditDlg dialog(para, &host);
    UiTestKit::AnswerDialog([&](CDialog&) {
        UiTestKit::Pump();
        CRect client;
        dialog.GetClientRect(&client);
        // The card is 330 by 256. In a client area of 1280 by 760 its corner would be at (475,
        // 252), and the name field at (552, 326) with a size of 229 by 40.
        const int left = (client.Width() - 330) / 2;
        const int top = (client.Height() - 256) / 2;
        CRect name;
        dialog.nameEdit.GetWindowRect(&name);
        dialog.ScreenToClient(&name);
        EXPECT_EQ(name, CRect(left + 77, top + 74, left + 77 + 229, top + 74 + 40));
        EXPECT_EQ(dialog.cycleEdit.GetText(), CString(u"45"));
        const CImage image = UiTestKit::Render(&dialog);
        EXPECT_EQ(image.GetPixel(left + 165, top + 3), RGB(0x06, 0x91, 0x9D)); // title band
        dialog.SendMessage(WM_COMMAND, CMySegEditDlg::kCancelId, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace

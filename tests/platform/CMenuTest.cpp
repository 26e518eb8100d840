/*
 * Builds a pop-up menu and checks where the chosen command goes: to the owner's OnCommand, or back
 * to the caller when TPM_RETURNCMD is given. Each TrackPopupMenu call uses up one queued answer.
 */
#include "platform/CMenu.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

namespace {

class CommandSink : public CWnd
{
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

} // namespace

TEST(CMenu, TheChosenCommandGoesToTheOwnerOrIsReturned)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    CommandSink owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 11234, u"Export picture");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 11235, u"Copy");
    // The separator counts as an item, and its id is 0.
    EXPECT_EQ(menu.GetMenuItemCount(), 3u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);

    // One answer for each of the three calls below; 0 stands for closing the menu without a
    // choice.
    UiTestKit::AnswerMenu(11234);
    UiTestKit::AnswerMenu(0);
    UiTestKit::AnswerMenu(11234);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner));
    // The result is true here too, so only the owner's unchanged list shows that nothing was
    // chosen.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner)) << "dismissed";
    EXPECT_EQ(owner.commands, std::vector<UINT>{11234});
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &owner), 11234);
    EXPECT_EQ(owner.commands.size(), 1u) << "a returned command is not also sent";
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
}

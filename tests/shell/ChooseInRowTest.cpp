// A row's chosen button keeps its mark through the mouse: hovering it, leaving it and clicking
// it must not turn it back into a normal button.

#include "controls/CMyButton.h"
#include "shell/StandInScreens.h"
#include "tests/controls/KitTestSupport.h"

namespace {

class ChooseInRowTest : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(buttons[i].Create(u"Page", WS_CHILD | WS_VISIBLE,
                                          CRect(10 + i * 120, 10, 110 + i * 120, 50), &page, 31 + i));
        }
    }

    void Leave()
    {
        UiTestKit::MouseMove(&page, CPoint(300, 250));
        UiTestKit::AdvanceClock(clock, 5);
    }

    CMyButton buttons[2];
    CMyButton* row[2] = {&buttons[0], &buttons[1]};
};

TEST_F(ChooseInRowTest, TheChosenButtonKeepsItsStateWhenTheMouseComesAndGoes)
{
    for (int chosenState : {BUTTON_PRESSED, BUTTON_DISABLED}) {
        SCOPED_TRACE(chosenState);
        ChooseInRow(row, 2, &buttons[1], BUTTON_NORMAL);
        // The mouse rests on the button when it is chosen, as after a click on it.
        Hover(buttons[0], CPoint(5, 5));
        ASSERT_EQ(buttons[0].state, BUTTON_HOVERED);
        ChooseInRow(row, 2, &buttons[0], chosenState);
        EXPECT_EQ(buttons[0].state, chosenState);
        Leave();
        EXPECT_EQ(buttons[0].state, chosenState);
        Hover(buttons[0], CPoint(5, 5));
        Leave();
        EXPECT_EQ(buttons[0].state, chosenState);
        EXPECT_EQ(buttons[0].IsWindowEnabled(), chosenState != BUTTON_DISABLED ? TRUE : FALSE);
        // The other button of the row still follows the mouse.
        Hover(buttons[1], CPoint(5, 5));
        EXPECT_EQ(buttons[1].state, BUTTON_HOVERED);
        Leave();
        EXPECT_EQ(buttons[1].state, BUTTON_NORMAL);
    }
}

TEST_F(ChooseInRowTest, ClickingTheChosenButtonAgainKeepsItChosen)
{
    ChooseInRow(row, 2, &buttons[0], BUTTON_PRESSED);
    Hover(buttons[0], CPoint(5, 5));
    UiTestKit::Click(&page, InPage(buttons[0], CPoint(5, 5)));
    EXPECT_EQ(buttons[0].state, BUTTON_PRESSED);
    EXPECT_EQ(page.clicks, std::vector<UINT>{31});
    Leave();
    EXPECT_EQ(buttons[0].state, BUTTON_PRESSED);
}

TEST_F(ChooseInRowTest, ChoosingAnotherButtonReleasesTheFormerOne)
{
    ChooseInRow(row, 2, &buttons[0], BUTTON_DISABLED);
    ChooseInRow(row, 2, &buttons[1], BUTTON_DISABLED);
    EXPECT_EQ(buttons[0].state, BUTTON_NORMAL);
    EXPECT_TRUE(buttons[0].IsWindowEnabled());
    Hover(buttons[0], CPoint(5, 5));
    EXPECT_EQ(buttons[0].state, BUTTON_HOVERED);
    Leave();
    EXPECT_EQ(buttons[0].state, BUTTON_NORMAL);
    EXPECT_EQ(buttons[1].state, BUTTON_DISABLED);
}

} // namespace

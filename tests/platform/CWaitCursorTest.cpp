#include "platform/CWaitCursor.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The busy cursor shows exactly while a scope lives, nested scopes keep it until the outer one
// ends, and a scope left by an exception still takes it down.
TEST(CWaitCursorTest, ShowsWhileAScopeLivesAndIsTakenDownOnEveryWayOut)
{
    UiTestKit::Start();
    UiTestKit::Reset();
    std::vector<bool> changes;
    UiTestKit::WatchWaitCursor([&changes](bool shown) { changes.push_back(shown); });
    EXPECT_FALSE(UiTestKit::WaitCursorShown());
    {
        CWaitCursor outer;
        EXPECT_TRUE(UiTestKit::WaitCursorShown());
        {
            CWaitCursor inner;
        }
        EXPECT_TRUE(UiTestKit::WaitCursorShown());
    }
    EXPECT_FALSE(UiTestKit::WaitCursorShown());
    EXPECT_THROW(
        {
            CWaitCursor wait;
            throw std::runtime_error("the step failed");
        },
        std::runtime_error);
    EXPECT_FALSE(UiTestKit::WaitCursorShown());
    EXPECT_EQ(changes, (std::vector<bool>{true, true, true, false, true, false}));
    UiTestKit::Reset();
}

} // namespace

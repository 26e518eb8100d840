/*
 * Checks where CKitCombo::PlaceList puts the drop-down list for a given combo rectangle, work area
 * and items height. It is called statically on plain rectangles, so no window is needed.
 */
#include "controls/CKitCombo.h"

#include <gtest/gtest.h>

namespace {

TEST(CKitComboTest, ListGoesBelowWhereItFitsElseAboveAndIsNeverNegative)
{
    const RECT screen{0, 0, 1920, 1030};
    const RECT taskBarOnTop{0, 40, 1920, 1070};
    const struct
    {
        const char* name;
        CRect combo;
        RECT workArea;
        int itemsHeight;
        CRect expected;
    } cases[] = {
        {"fits below", {100, 300, 300, 332}, screen, 120, {100, 332, 300, 454}},
        {"scrolls below, 5 pixels above the bottom",
         {100, 848, 300, 880},
         screen,
         400,
         {100, 880, 300, 1025}},
        {"less than one item below: above", {100, 988, 300, 1020}, screen, 400, {100, 586, 300, 988}},
        {"taller than the room above too", {100, 988, 300, 1020}, screen, 2000, {100, 5, 300, 988}},
        {"combo below the work area", {100, 1040, 300, 1072}, screen, 120, {100, 918, 300, 1040}},
        {"work area below a task bar: room counted from its own bottom",
         {100, 968, 300, 1000},
         taskBarOnTop,
         40,
         {100, 1000, 300, 1042}},
        {"no room anywhere", {100, 42, 300, 1028}, taskBarOnTop, 120, {100, 42, 300, 42}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last arguments are the border, 1, and the item height, 40. Items of 120 need 122
        // with both borders, so a list under a combo ending at 332 ends at 454. A list cut short
        // stops 5 pixels inside the work area, at 1025 for a bottom of 1030.
        const CRect place = CKitCombo::PlaceList(c.combo, c.workArea, c.itemsHeight, 1, 40);
        EXPECT_EQ(place, c.expected) << place.left << "," << place.top << "," << place.right << ","
                                     << place.bottom;
        EXPECT_GE(place.Height(), 0);
    }
}

} // namespace

#pragma once

#include "controls/CFontSet.h"
#include "controls/tagLegendItem.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/Colors.h"

// The sample-type legend under a plate, drawn by DrawLegend (controls/RoundShapes.h): a framed
// strip with one circle and text per entry, left to right on one row. The font and text colour
// are the inherited CFontSet's first font and textColour. Spacings are in pixels; owners scale them.
struct tagLegend : public CFontSet
{
    int leftMargin = 41;
    // Kept for the owners that scale it; the circle is always drawn 12 pixels across.
    int radius = 6;
    int circleTextGap = 8;
    int textGap = 20;
    // Each text gets its length in UTF-16 units times this, measured or not.
    int charWidth = 14;
    ARGB frameColour = 0xFFD8D8D8;
    ARGB fillTopColour = 0xFFF7F7F7;
    ARGB fillBottomColour = 0xFFF5F5F5;
    CLinkList<tagLegendItem> items;

    // Entries 0 to 4 get the names of sample types 1, 2, 5, 4 and 3 in the current language;
    // nothing happens with fewer than five entries.
    void SetSampleTypeTexts();
};

/*
 * Checks what the plate control paints by rendering it into an image and reading single pixels or
 * searching small rectangles for dark text. A test sets the plate's state, invalidates it, pumps
 * the messages and then renders; the drag test renders straight after its mouse events. The image
 * is a snapshot, so each change of state needs a new one. Sample points are worked out from the
 * plate's own pill rectangles and the fixture's well positions, and they must stay clear of text
 * and edges.
 */
#include "PlateTestSupport.h"

#include "platform/CImage.h"

#include <cstdlib>
#include <string>

namespace {

bool Near(COLORREF actual, COLORREF expected, int tolerance = 6)
{
    // Each channel is compared by itself, so a colour may be off by up to 6 in red, green and blue
    // at once and still match.
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

std::string Hex(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// An ARGB colour laid over white.
COLORREF OverWhite(ARGB colour)
{
    const int alpha = static_cast<int>(colour >> 24);
    // Adding 127 before the division rounds to the nearest value. For 0x33000000 alpha is 51 and a
    // channel of 0 gives (0 + 255 * 204 + 127) / 255 = 204, a light grey.
    const auto blend = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
    return RGB(blend((colour >> 16) & 0xFF), blend((colour >> 8) & 0xFF), blend(colour & 0xFF));
}

// Dark text ink (the type label's 394565 or black) anywhere in the rectangle.
bool HasInk(const CImage& image, const CRect& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            // Blue is left out: 394565 has red 57 and green 69 and counts as ink. White and pale
            // fills have a high red or green and do not.
            if (GetRValue(c) < 150 && GetGValue(c) < 150) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Well w holds type w % 11 (type 10 has no colours and is drawn black); every other well is
// selected. The pill's outline shows the type's fill colour, its inside the light colour only when
// selected, and the abbreviation only for the types that have one.
TEST_F(PlateTest, WellsShowTheirTypeColoursSelectionAndAbbreviation)
{
    std::vector<int> types;
    for (int well = 0; well < 22; ++well) {
        // With 22 wells each type appears twice, in wells t and t + 11. One of the two is even and
        // the other odd, so every type is seen both selected and unselected.
        types.push_back(well % 11);
    }
    std::vector<CTubeInfo> records = Records(types);
    plate.SetTubes(Pointers(records), TRUE);
    std::vector<int> selected;
    for (int well = 0; well < 22; well += 2) {
        selected.push_back(well);
    }
    plate.SetSelectedWells(selected);
    plate.Invalidate();
    UiTestKit::Pump();
    const CImage image = UiTestKit::Render(&plate);

    for (int well = 0; well < 22; ++well) {
        const int type = types[well];
        SCOPED_TRACE("well " + std::to_string(well) + " type " + std::to_string(type));
        const tagTypeColors* colours = GetSampleTypeColors(type);
        // A type without colours is expected in opaque black, with the same black at alpha 0x33 as
        // its light colour.
        const ARGB fill = colours != nullptr ? colours->fill : 0xFF000000;
        const ARGB light = colours != nullptr ? colours->light : 0x33000000;
        const CRect pill = plate.GetPillRect(well);
        ASSERT_FALSE(pill.IsRectEmpty());
        // The offsets used below are fixed numbers of pixels, so they hold only for a pill of 50
        // by 42.
        ASSERT_EQ(pill.Width(), 50);
        ASSERT_EQ(pill.Height(), 42);

        const COLORREF edge = image.GetPixel(pill.left, pill.CenterPoint().y);
        EXPECT_TRUE(Near(edge, ArgbToColorRef(fill))) << Hex(edge);
        // This point is right of the centre and near the top, away from the outline and from the
        // label's place at the lower left, so it shows the bare fill.
        const COLORREF inside = image.GetPixel(pill.CenterPoint().x + 12, pill.top + 6);
        const COLORREF expected = well % 2 == 0 ? OverWhite(light) : RGB(255, 255, 255);
        EXPECT_TRUE(Near(inside, expected)) << Hex(inside) << " expected " << Hex(expected);

        const CRect label(pill.left + 5, pill.bottom - 16, pill.left + 25, pill.bottom - 2);
        // Works both ways: a type with an abbreviation must leave ink here and one without must
        // leave none.
        EXPECT_EQ(HasInk(image, label), !GetSampleTypeAbbr(type).IsEmpty());
    }
}

TEST_F(PlateTest, HeadersAreMarkedWhereWellsAreSelectedAndTheFrameIsRoundedAtTheTop)
{
    plate.SetSelectedWells({Index(2, 3)});
    plate.Invalidate();
    UiTestKit::Pump();
    CImage image = UiTestKit::Render(&plate);
    const COLORREF header = plate.m_crHeader;
    const COLORREF marked = plate.m_crHeaderMarked;
    // Points of each header band away from its text.
    const auto rowPoint = [](int row) { return CPoint(4, Well(row, 0).y + 15); };
    const auto colPoint = [](int col) { return CPoint(Well(0, col).x + 22, 6); };
    // Only row 2 and column 3 hold the selected well; their neighbours, row 3 and column 4, show
    // that the mark does not spill over.
    EXPECT_EQ(image.GetPixel(rowPoint(2).x, rowPoint(2).y), marked);
    EXPECT_EQ(image.GetPixel(rowPoint(3).x, rowPoint(3).y), header);
    EXPECT_EQ(image.GetPixel(colPoint(3).x, colPoint(3).y), marked);
    EXPECT_EQ(image.GetPixel(colPoint(4).x, colPoint(4).y), header);
    EXPECT_EQ(image.GetPixel(4, 24), header);                                            // the corner
    EXPECT_TRUE(HasInk(image, CRect(1, 1, kHeader, kHeader)));                           // "All"
    EXPECT_TRUE(HasInk(image, CRect(1, Well(7, 0).y - 10, kHeader, Well(7, 0).y + 10))); // "H"

    // Rounded top corners show the colour outside the frame; the bottom edge gives way.
    EXPECT_EQ(image.GetPixel(0, 0), plate.m_crOutside);
    EXPECT_EQ(image.GetPixel(1, 1), plate.m_crOutside);
    EXPECT_EQ(image.GetPixel(kWidth - 1, 0), plate.m_crOutside);
    EXPECT_EQ(image.GetPixel(kWidth / 2, 0), plate.m_crFrame);
    // Along the bottom row of pixels the header and well colours run to the edge, where the top
    // edge has the frame colour.
    EXPECT_EQ(image.GetPixel(10, kHeight - 1), header);
    EXPECT_EQ(image.GetPixel(kWidth / 2, kHeight - 1), plate.m_crWells);

    plate.SelectAll();
    plate.Invalidate();
    UiTestKit::Pump();
    image = UiTestKit::Render(&plate);
    // The corner was plain with one well selected and is marked now that all are.
    EXPECT_EQ(image.GetPixel(4, 24), marked);
}

// A tall pill with a small font keeps the three text places apart: the name in the top third, the
// number in the middle, the sample ID in the strip at the bottom.
TEST_F(PlateTest, SampleTextsAndNumbersAreDrawnWhenShown)
{
    // Fourteen records are needed for well 13 to exist; it is the only one given a name and an ID.
    std::vector<CTubeInfo> records = Records(std::vector<int>(14, SAMPLE_TYPE_8));
    records[13].SetSampleName(u"NAME");
    records[13].SetSampleID(u"ID");
    plate.SetTubes(Pointers(records), TRUE);
    plate.SetFont(u"Arial", 10, FW_NORMAL, 1);
    // Set before the rectangle is asked for, because GetPillRect follows this height and the bands
    // below are measured from its result.
    plate.m_nPillHeight = 80;
    const CRect pill = plate.GetPillRect(13);
    ASSERT_EQ(pill.Height(), 80);
    // The bands keep 9 pixels from the pill's sides, and rows 4 to 22, 32 to 48 and 56 to 74 leave
    // gaps between them, so a text cannot count for two places.
    const auto band = [&pill](int from, int to) {
        return CRect(pill.left + 9, pill.top + from, pill.right - 9, pill.top + to);
    };
    const CRect top = band(4, 22);
    const CRect middle = band(32, 48);
    const CRect bottom = band(56, 74);
    struct Case
    {
        BOOL number;
        BOOL name;
        BOOL id;
        bool inkTop;
        bool inkMiddle;
        bool inkBottom;
    };
    // With everything off all three bands must be empty, which shows that the pill itself adds no
    // ink. Each later case turns on one text and expects it in its own band and nowhere else.
    const Case cases[] = {
        {FALSE, FALSE, FALSE, false, false, false},
        {TRUE, FALSE, FALSE, false, true, false},
        {FALSE, TRUE, FALSE, true, false, false},
        {FALSE, FALSE, TRUE, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + std::to_string(c.name) + std::to_string(c.id));
        plate.m_bShowNumber = c.number;
        plate.m_bShowName = c.name;
        plate.m_bShowSampleID = c.id;
        plate.Invalidate();
        UiTestKit::Pump();
        const CImage image = UiTestKit::Render(&plate);
        EXPECT_EQ(HasInk(image, top), c.inkTop);
        EXPECT_EQ(HasInk(image, middle), c.inkMiddle);
        EXPECT_EQ(HasInk(image, bottom), c.inkBottom);
    }
}

TEST_F(PlateTest, RubberBandIsDrawnWhileDraggingAndGoneAfterwards)
{
    const CPoint from = Well(1, 1);
    const CPoint to = Well(3, 4);
    // Counts band-coloured pixels along the row where the drag began, which is the top edge of the
    // rectangle from one corner to the other.
    const auto bandPixels = [&] {
        const CImage image = UiTestKit::Render(&plate);
        int count = 0;
        for (int x = from.x; x <= to.x; ++x) {
            count += image.GetPixel(x, from.y) == plate.m_crBand ? 1 : 0;
        }
        return count;
    };
    UiTestKit::LButtonDown(&plate, from);
    UiTestKit::MouseMove(&plate, to);
    // Rendered while the button is still down. More than a quarter of the edge must have the band
    // colour, so the line may have gaps.
    EXPECT_GT(bandPixels(), (to.x - from.x) / 4);
    UiTestKit::LButtonUp(&plate, to);
    EXPECT_EQ(bandPixels(), 0);
}

// The chart as a window: what it paints, the threshold drag, the hover tip, the axis dialog and
// the bitmap file read back by an independent reader.
#include "ChartTestSupport.h"

#include "analysis/CAxisZoomDlg.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/DesktopFunctions.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The channels are compared one by one, so a match in two of them cannot hide a miss in the third.
// A difference equal to the tolerance still passes and 0 demands the exact colour; 0xFAFAFA with a
// tolerance of 12 accepts 238 to 255 in each channel.
bool IsNear(COLORREF actual, COLORREF expected, int tolerance = 40)
{
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}

// What Python's imaging library reads from a bitmap file: "width height mode" and the listed
// pixels as "r,g,b".
std::string ReadWithPil(const std::string& path, const std::vector<std::pair<int, int>>& pixels)
{
    std::ostringstream script;
    script << "from PIL import Image\n"
           << "im = Image.open('" << path << "')\n"
           << "print(im.size[0], im.size[1], im.mode)\n"
           << "rgb = im.convert('RGB')\n";
    // Each pixel adds one line of output after the size line, in the order given, and the caller
    // picks its results by that position.
    for (const auto& p : pixels) {
        script << "print('%d,%d,%d' % rgb.getpixel((" << p.first << ", " << p.second << ")))\n";
    }
    const std::string scriptPath = path + ".py";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. A named
    // stream still open at the popen below could hand Python an incomplete script.
    std::ofstream(scriptPath) << script.str();
    std::string output;
    // Error output is merged into the result, so a missing interpreter or a Python traceback ends
    // up in the returned text and is shown by the expectations that print it. If the pipe cannot
    // be opened the result is empty.
    if (FILE* pipe = popen(("/usr/bin/python3 " + scriptPath + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    return output;
}

} // namespace

// The expected rows follow from a plot whose bottom is row 367 and whose 355 rows span the values
// 0 to 10, which is 35.5 rows for each unit. The value 5 gives 367 - 177.5 = 189.5, drawn on row
// 189; a line on row 83 therefore stands for 8 and one on row 296 for 2.
TEST_F(ChartWindowTest, CurvesAndThresholdLinesLandOnTheirValuesPixels)
{
    EXPECT_TRUE(IsNear(Pixel(478, 189), kCurveColour, 0));
    EXPECT_TRUE(IsNear(Pixel(300, 150), 0xFAFAFA, 12)) << "plot background";
    AddThresholdLines();
    EXPECT_TRUE(IsNear(Pixel(300, 83), ArgbToColorRef(kFirstLineColour)));
    EXPECT_TRUE(IsNear(Pixel(300, 296), ArgbToColorRef(kSecondLineColour)));
    // The area that catches the mouse is wider than the drawn line: for the line on row 83 it runs
    // from 81 to 87. A drag can thus begin slightly off the line.
    EXPECT_EQ(chart.thresholdLines[0].m_lines[1].m_hitRect.top, 81);
    EXPECT_EQ(chart.thresholdLines[0].m_lines[1].m_hitRect.bottom, 87);

    // Lines at the same value: the first channel's is drawn last, on top, and is the one hit.
    AddThresholdLines(7.0, 7.0);
    // Both lines stand at 7, and 367 - 7 * 35.5 = 118.5 puts them on row 118. Only the colour on
    // top and the dragging flags can tell which channel has won.
    EXPECT_TRUE(IsNear(Pixel(300, 118), ArgbToColorRef(kFirstLineColour)));
    UiTestKit::LButtonDown(&chart, CPoint(300, 118));
    EXPECT_EQ(chart.thresholdLines[0].m_lines[1].m_bDragging, 1);
    EXPECT_EQ(chart.thresholdLines[1].m_lines[1].m_bDragging, 0);
    UiTestKit::LButtonUp(&chart, CPoint(300, 118));

    // Without data no line is drawn; an axis change moves a line with its value.
    chart.hoverTipsOn = TRUE;
    // Doubling the range halves the scale to 17.75 rows for each unit, so the lines at 7 move from
    // row 118 to 367 - 124.25, drawn on row 242.
    chart.SetYMax(20.0, FALSE, FALSE);
    Repaint();
    EXPECT_TRUE(IsNear(Pixel(300, 242), ArgbToColorRef(kFirstLineColour)));
    chart.ClearAllSeriesData(TRUE);
    UiTestKit::Pump();
    EXPECT_TRUE(IsNear(Pixel(300, 242), 0xFAFAFA, 12));
}

// Curves are laid down together after the series are walked; a later series' point markers must
// still lie over an earlier series' curve.
TEST_F(ChartWindowTest, PointMarkersOfALaterSeriesLieOverAnEarlierCurve)
{
    // The second curve is blue so that the pixels below can tell it from the first curve and from
    // the marker fill.
    constexpr COLORREF kUpright = RGB(0, 0, 255);
    ASSERT_EQ(chart.AllocSeries(2), CMyDrawCurveDlg::kAllocated);
    chart.SetSeries(0, 0, kCurveColour, TRUE);
    chart.SetSeries(1, 0, kUpright, TRUE);
    // The first series is a flat line at 5, on row 189, with its own markers at the left edge, in
    // the middle and at the right edge of the plot.
    for (double x : {0.0, 5.0, 10.0}) {
        const double xy[2] = {x, 5.0};
        chart.AddPoint(0, xy);
    }
    // Nearly upright through the first curve at pixel (478, 189).
    for (double y : {0.0, 5.0, 10.0}) {
        // The x values run from 4.95 to 5.05 and reach exactly 5.00 at y = 5, so the middle point
        // falls on (478, 189). Over the full height the curve drifts only about 8 pixels sideways.
        const double xy[2] = {4.95 + y / 100, y};
        chart.AddPoint(1, xy);
    }
    chart.curvePenWidth = 2;
    chart.pointMarkers = TRUE;
    // The samples depend on this radius. Column 484 is 6 pixels from the marker's centre, inside
    // the radius of 9 but clear of the 2-pixel pen, while column 300 lies far from all three of
    // the first curve's markers.
    chart.markerRadius = 9;
    Repaint();
    EXPECT_TRUE(IsNear(Pixel(478, 189), kUpright, 60)) << "the later curve over its own marker";
    EXPECT_TRUE(IsNear(Pixel(484, 189), chart.markerFill, 0)) << "the marker over the earlier curve";
    EXPECT_TRUE(IsNear(Pixel(300, 189), kCurveColour, 60));
}

// Each case presses on the line, moves it once, releases it and moves the mouse again. The move
// must store the value as manual and send one moving note, the release must send one dropped note,
// and the last move must send nothing more.
TEST_F(ChartWindowTest, DraggingALineMovesItsValueItsPartnerAndTellsTheParent)
{
    struct Case
    {
        const char* name;
        int log;
        double yMin;
        int toRow;
        double expectedValue;
        double expectedPartner; // NaN: the partner keeps its value
    };
    const double keep = std::nan("");
    // Row 120 is 247 rows above the bottom, and 247 / 35.5 is about 6.96. In the linear view the
    // partner receives its log10, about 0.84; in the log view it receives ten to that power, about
    // 9.07 million. With the axis starting at -5 a unit is 355 / 15 rows, so row 350 stands for
    // about -4.28, which has no logarithm.
    const Case cases[] = {
        {"linear view", 0, 0.0, 120, 247.0 / 35.5, std::log10(247.0 / 35.5)},
        {"log view", 1, 0.0, 120, 247.0 / 35.5, std::pow(10.0, 247.0 / 35.5)},
        {"linear view below zero", 0, -5.0, 350, -5.0 + 17.0 / (355.0 / 15.0), keep},
    };
    for (const Case& c : cases) {
        AddThresholdLines();
        chart.SetYMin(c.yMin);
        CChanThreInfo& channel = chart.thresholdLines[0];
        channel.m_nLog = c.log;
        CThreLineInfo& line = *channel.GetCurSelThreInfo();
        CThreLineInfo& partner = *channel.GetCurSelAssociatedThreInfo();
        line.m_dAutoValue = 8.0;
        line.m_colour = kFirstLineColour;
        line.m_bRecompute = 1;
        // 42 is none of the values the conversions yield and the automatic flag starts at 1, so
        // both a partner that was updated and one that was left alone can be recognised
        // afterwards.
        partner.m_dManualValue = 42.0;
        partner.m_bAuto = 1;
        // The repaint has to come before the mouse press, because the press aims at m_nY, the row
        // where the line now stands. The notes are cleared after it, so the counts below cover the
        // drag alone.
        Repaint();
        page.notes.clear();

        UiTestKit::LButtonDown(&chart, CPoint(300, line.m_nY));
        UiTestKit::MouseMove(&chart, CPoint(300, c.toRow));
        EXPECT_EQ(page.Count(CMyDrawCurveDlg::kThresholdMoving), 1) << c.name;
        // wParam carries the index of the channel whose line is moving: 0 here, and 1 for the
        // second channel's line at the end of the test.
        EXPECT_EQ(page.notes.front().wParam, 0u) << c.name;
        EXPECT_NEAR(line.m_dManualValue, c.expectedValue, 1e-9) << c.name;
        EXPECT_EQ(line.m_bAuto, 0) << c.name;
        EXPECT_TRUE(IsNear(Pixel(300, c.toRow), ArgbToColorRef(kFirstLineColour))) << c.name;
        if (std::isnan(c.expectedPartner)) {
            EXPECT_EQ(partner.m_dManualValue, 42.0) << c.name;
            EXPECT_EQ(partner.m_bAuto, 1) << c.name;
        } else {
            // The tolerance is relative because the partner's size differs so much between the
            // cases: it allows about 0.009 on 9.07 million, but less than 1e-9 on 0.84.
            EXPECT_NEAR(partner.m_dManualValue, c.expectedPartner, 1e-9 * std::fabs(c.expectedPartner))
                << c.name;
            EXPECT_EQ(partner.m_bAuto, 0) << c.name;
            EXPECT_EQ(partner.m_bRecompute, 1) << c.name;
        }
        UiTestKit::LButtonUp(&chart, CPoint(300, c.toRow));
        EXPECT_EQ(page.Count(CMyDrawCurveDlg::kThresholdDropped), 1) << c.name;
        UiTestKit::MouseMove(&chart, CPoint(300, c.toRow - 30));
        EXPECT_EQ(page.Count(CMyDrawCurveDlg::kThresholdMoving), 1) << c.name << ": no drag after the drop";
    }

    // The second channel's line is found under the first's when the first is elsewhere.
    chart.SetYMin(0.0);
    // The last case left the axis starting at -5. With the minimum back at 0 the second channel's
    // line is on row 296 again, where the press below expects it.
    AddThresholdLines();
    page.notes.clear();
    UiTestKit::LButtonDown(&chart, CPoint(500, 296));
    UiTestKit::MouseMove(&chart, CPoint(500, 280));
    UiTestKit::LButtonUp(&chart, CPoint(500, 280));
    // One move and one release give exactly two notes, moving first and dropped second. The size
    // is asserted before the entries are indexed.
    ASSERT_EQ(page.notes.size(), 2u);
    EXPECT_EQ(page.notes[0].wParam, 1u);
    EXPECT_EQ(page.notes[1].message, CMyDrawCurveDlg::kThresholdDropped);
}

// The point (5, 5) is drawn at pixel (478, 189). The mouse at column 482 is four pixels away and
// shows nothing. At (481, 186) it is three pixels off in both directions, over four in a straight
// line, and still hits, so the limit holds for each axis by itself.
TEST_F(ChartWindowTest, TheHoverTipShowsThePointWithinThreePixels)
{
    chart.hoverTipsOn = TRUE;
    chart.SetSeriesInfo(0, 0, u"A1", u"FAM", u"Gene 1");
    UiTestKit::MouseMove(&chart, CPoint(482, 189));
    EXPECT_FALSE(chart.tip.IsWindowVisible());
    UiTestKit::MouseMove(&chart, CPoint(481, 186));
    ASSERT_TRUE(chart.tip.IsWindowVisible());
    EXPECT_EQ(chart.tip.CoordinateText(), CString(u"(5,5)"));
    EXPECT_EQ(chart.tip.series.strText3, CString(u"A1"));
    EXPECT_EQ(chart.tip.series.strName, CString(u"FAM"));
    CRect shown;
    chart.tip.GetWindowRect(&shown);
    // The tip's corner sits two pixels left of and above the point, not at the mouse position. It
    // is turned into screen coordinates because GetWindowRect reports those.
    CPoint corner(476, 187);
    chart.ClientToScreen(&corner);
    EXPECT_EQ(shown.TopLeft(), corner);
    EXPECT_EQ(shown.Width(), chart.tip.width + 2);
    EXPECT_EQ(shown.Height(), chart.tip.height + 2);

    // Leaving the tip hides it; past the work area's right edge it opens to the left.
    UiTestKit::MouseMove(&chart.tip, CPoint(-50, -50));
    EXPECT_FALSE(chart.tip.IsWindowVisible());
    CRect chartOnScreen;
    chart.GetWindowRect(&chartOnScreen);
    // The work area is made to end 600 pixels right of the chart's left edge. A tip opening at
    // column 476 would have 124 pixels of room, so the flip relies on the tip being wider than
    // that.
    const RECT work{0, 0, chartOnScreen.left + 600, 1000};
    SetScreenMetricsForTesting(1920, 1000, work);
    const CRect flipped = chart.TipRectFor(478, 189);
    // The flipped tip ends where the normal one begins, so its right edge takes the x of the same
    // corner.
    EXPECT_EQ(flipped.right, corner.x);
    EXPECT_EQ(flipped.Width(), chart.tip.width + 2);
}

// The text is worked out from the fields alone, so the tip needs no window here. With the time
// axis on, x is read as milliseconds: 3725000 is 3725 seconds, shown as 1:02:05, while y keeps its
// two decimals.
TEST(CFloatDlgTest, CoordinatesFollowTheDecimalsAndTheTimeAxis)
{
    struct Case
    {
        double x;
        double y;
        int xDecimals;
        int yDecimals;
        int timeAxis;
        const char16_t* expected;
    };
    const Case cases[] = {
        {12.345, 1.2, 0, 2, 0, u"(12,1.20)"},
        {3725000.0, 1.5, 0, 2, 1, u"(1:02:05,1.50)"},
        {0.5, -3.0, 1, 0, 0, u"(0.5,-3)"},
    };
    for (const Case& c : cases) {
        CFloatDlg tip;
        tip.xValue = c.x;
        tip.yValue = c.y;
        tip.xDecimals = c.xDecimals;
        tip.yDecimals = c.yDecimals;
        tip.series.bTimeAxis = c.timeAxis;
        EXPECT_EQ(tip.CoordinateText(), CString(c.expected));
    }
    CFloatDlg tip;
    // A null device context is reported by a return code before anything is drawn.
    EXPECT_EQ(tip.DrawLines(nullptr), CFloatDlg::kNoDeviceContext);
}

// The plot spans columns 70 to 886 and rows 12 to 367. Column 30 therefore lies in the left margin
// and row 390 in the bottom one, while (400, 200) is inside and must open nothing.
TEST_F(ChartWindowTest, ADoubleClickInAMarginOpensTheAxisDialog)
{
    UiTestKit::DoubleClick(&chart, CPoint(400, 200)); // inside the plot: nothing opens
    // The answer is set up before the double click that needs it, because the modal dialog is
    // answered while that click is still being handled.
    UiTestKit::AnswerDialog([](CDialog& dialog) {
        auto& axis = dynamic_cast<CAxisZoomDlg&>(dialog);
        EXPECT_FALSE(axis.defaultButton.IsWindowVisible());
        EXPECT_EQ(axis.xMaxEdit.GetText(), CString(u"10.00"));
        axis.xMinEdit.SetText(u"2");
        axis.xMaxEdit.SetText(u"8");
        axis.yMinEdit.SetText(u"1");
        axis.yMaxEdit.SetText(u"500");
        axis.Save();
    });
    UiTestKit::DoubleClick(&chart, CPoint(30, 200));
    EXPECT_EQ(chart.xMin, 2.0);
    EXPECT_EQ(chart.xMax, 8.0);
    EXPECT_EQ(chart.yMin, 1.0);
    EXPECT_EQ(chart.yMax, 500.0); // below the floor: the dialog's value stands
    // The step is a tenth of the new range: (500 - 1) / 10 = 49.9.
    EXPECT_DOUBLE_EQ(chart.yStep, 49.9);

    // Saved unchanged from the bottom margin: the axes are left alone.
    BOOL changed = TRUE;
    // The flag starts as TRUE and is copied out of the dialog after Save, so FALSE below also
    // proves that the dialog was opened and this handler ran.
    UiTestKit::AnswerDialog([&changed](CDialog& dialog) {
        auto& axis = dynamic_cast<CAxisZoomDlg&>(dialog);
        axis.Save();
        changed = axis.changed;
    });
    UiTestKit::DoubleClick(&chart, CPoint(400, 390));
    EXPECT_FALSE(changed);
    EXPECT_EQ(chart.xMin, 2.0);
}

TEST_F(ChartWindowTest, TheSavedBitmapReadsBackWithTheChartsPixels)
{
    TempFolder folder;
    const std::string path = folder.File("chart.bmp");
    AddThresholdLines();
    chart.chartTitle = u"Amplification";
    ASSERT_EQ(chart.SaveAsBitmap(CString::FromUtf8(path)), CMyDrawCurveDlg::kBitmapSaved);
    // 54 header bytes plus 900 * 400 pixels of 4 bytes make 1440054.
    EXPECT_EQ(std::filesystem::file_size(path), 1440054u);
    std::ifstream file(path, std::ios::binary);
    unsigned char header[54];
    file.read(reinterpret_cast<char*>(header), sizeof header);
    // Numbers are stored low byte first. After the letters BM, 36 F9 15 00 is the file size
    // 1440054 and 54 is the offset of the pixels. Then come the info header's size 40, the width
    // 0x0384 = 900, the height 0x0190 = 400, one plane, 32 bits for each pixel and no compression.
    // The positive height means that the rows are stored from the bottom up.
    const unsigned char expectedStart[] = {0x42, 0x4D, 0x36, 0xF9, 0x15, 0x00, 0,    0,    0, 0, 54,   0,
                                           0,    0,    40,   0,    0,    0,    0x84, 0x03, 0, 0, 0x90, 0x01,
                                           0,    0,    1,    0,    32,   0,    0,    0,    0, 0};
    for (std::size_t i = 0; i < sizeof expectedStart; ++i) {
        EXPECT_EQ(header[i], expectedStart[i]) << "header byte " << i;
    }
    // The remaining fields are the image size, the resolution and the colour counts. The format
    // allows an image size of 0 for uncompressed pixels.
    for (std::size_t i = sizeof expectedStart; i < 54; ++i) {
        EXPECT_EQ(header[i], 0) << "header byte " << i;
    }

    const std::string read = ReadWithPil(path, {{478, 189}, {300, 83}, {300, 296}, {300, 150}});
    std::istringstream lines(read);
    std::string size, curve, first, second, plot;
    // The lines are taken in the order in which the pixels were listed above; changing that list
    // means changing these reads with it.
    std::getline(lines, size);
    std::getline(lines, curve);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, plot);
    EXPECT_EQ(size, "900 400 RGB") << read;
    EXPECT_EQ(curve, "255,0,0") << read;
    EXPECT_EQ(first, "0,192,0") << read;
    EXPECT_EQ(second, "0,0,255") << read;
    EXPECT_EQ(plot, "250,250,250") << read;

    // A path that cannot be written reports it and leaves nothing behind.
    const std::string unwritable = folder.File("missing/chart.bmp");
    EXPECT_EQ(chart.SaveAsBitmap(CString::FromUtf8(unwritable)), CMyDrawCurveDlg::kBitmapNotWritten);
    EXPECT_FALSE(std::filesystem::exists(unwritable));
    // A chart without a window has nothing to draw from and answers with a code of its own,
    // although the path itself could be written.
    CMyDrawCurveDlg windowless;
    EXPECT_EQ(windowless.SaveAsBitmap(CString::FromUtf8(path)), CMyDrawCurveDlg::kNoDeviceContext);
}

TEST_F(ChartWindowTest, TheContextMenuSavesTheChartWhereTheUserChooses)
{
    TempFolder folder;
    const std::string path = folder.File("menu.bmp");
    // Both answers must be waiting before the right click: the menu choice leads to the file
    // dialog, and the dialog's answer supplies the path.
    UiTestKit::AnswerMenu(CMyDrawCurveDlg::kSaveBitmapCommand);
    UiTestKit::AnswerFileDialog(CString::FromUtf8(path));
    UiTestKit::RButtonDown(&chart, CPoint(400, 200));
    UiTestKit::Pump();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 1440054u);
    const std::vector<CString> filters = UiTestKit::FileDialogFilters();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0], CString(u"Picture (*.bmp)|*.bmp||"));

    // A place that refuses the picture is said.
    std::vector<CString> tips;
    UiTestKit::AnswerDialog([&tips](CDialog& dialog) {
        auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
        tips.push_back(box.textLabel.GetWindowTextString());
        box.EndDialog(IDOK);
    });
    UiTestKit::AnswerMenu(CMyDrawCurveDlg::kSaveBitmapCommand);
    UiTestKit::AnswerFileDialog(CString::FromUtf8(folder.File("missing/menu.bmp")));
    UiTestKit::RButtonDown(&chart, CPoint(400, 200));
    UiTestKit::Pump();
    // Comparing the whole list demands exactly one tip with this text, so a missing message fails
    // as surely as a repeated one.
    EXPECT_EQ(tips, (std::vector<CString>{CLanguageInfo::GetInstance()->GetText(1370)}));
}

// The page allocates its series again for every analysis: each comes back as a new one, and
// the memory of its points serves the next curves.
TEST(CMyDrawCurveDlgSeriesTest, AllocatingAgainMakesEverySeriesNew)
{
    CMyDrawCurveDlg chart;
    ASSERT_EQ(chart.AllocSeries(3), CMyDrawCurveDlg::kAllocated);
    // The nodes' addresses are remembered so that a later point can be recognised as using one of
    // these twelve. They are only compared, not followed, once the series have been allocated
    // again.
    std::vector<const CLinkNode<tagCurvePoint>*> nodes;
    for (int index = 0; index < 3; ++index) {
        chart.SetSeries(index, 2, RGB(10, 20, 30), TRUE);
        chart.SetSeriesInfo(index, 2, u"A1", u"FAM", u"Target");
        for (int k = 1; k <= 4; ++k) {
            const double xy[2] = {static_cast<double>(k), 10.0 * k};
            chart.AddPoint(index, xy);
        }
        chart.series[index].fitX = {1.0, 2.0};
        chart.series[index].bLegend = 1;
        for (auto* node = chart.series[index].points.head; node != nullptr; node = node->next) {
            nodes.push_back(node);
        }
    }
    // A default-constructed series supplies the expected values, so the check follows the defaults
    // should they change.
    const tagCurveSeries fresh;
    auto expectNew = [&](const tagCurveSeries& one) {
        EXPECT_EQ(one.points.count, 0);
        EXPECT_EQ(one.points.head, nullptr);
        EXPECT_EQ(one.points.maxCount, fresh.points.maxCount);
        EXPECT_EQ(one.bVisible, fresh.bVisible);
        EXPECT_EQ(one.nChannel, fresh.nChannel);
        EXPECT_EQ(one.colour, fresh.colour);
        EXPECT_EQ(one.strName, fresh.strName);
        EXPECT_EQ(one.strText3, fresh.strText3);
        EXPECT_TRUE(one.fitX.empty());
        EXPECT_EQ(one.bLegend, fresh.bLegend);
    };
    // The same number comes first and then a smaller one, so the reset is checked both when every
    // slot is used again and when one is dropped.
    for (const int count : {3, 2}) {
        ASSERT_EQ(chart.AllocSeries(count), CMyDrawCurveDlg::kAllocated);
        ASSERT_EQ(chart.GetSeriesCount(), count);
        for (const tagCurveSeries& one : chart.series) {
            expectNew(one);
        }
    }
    const double xy[2] = {1.0, 5.0};
    ASSERT_EQ(chart.AddPoint(0, xy), CMyDrawCurveDlg::kDone);
    const auto* first = chart.series[0].points.head;
    EXPECT_NE(std::find(nodes.begin(), nodes.end(), first), nodes.end());
    EXPECT_EQ(first->value.dY, 5.0);
    EXPECT_EQ(first->next, nullptr);
    // Growing from two to four mixes slots used before with added ones, and the first of them has
    // just been given a point. All four must look new.
    ASSERT_EQ(chart.AllocSeries(4), CMyDrawCurveDlg::kAllocated);
    for (const tagCurveSeries& one : chart.series) {
        expectNew(one);
    }
    // A negative count fails and also leaves the chart without series; the four from before are
    // not kept.
    EXPECT_EQ(chart.AllocSeries(-1), CMyDrawCurveDlg::kAllocationFailed);
    EXPECT_EQ(chart.GetSeriesCount(), 0);
}

// A full plate of 96 wells x 6 channels drawn at the analysis page's size: how the curves are
// laid down may be made faster, but the picture inside the plot must stay the one it was, pixel
// for pixel. The fingerprint was taken from the drawing before any of that work.
TEST(CMyDrawCurveDlgPictureTest, AFullPlateKeepsItsPicturePixelForPixel)
{
    constexpr int kWidth = 860, kHeight = 436;
    constexpr std::uint64_t kFingerprint = 10521976988341857660ULL;
    UiTestKit::Start();
    // The margins cut off below are fixed pixel numbers, so the scale factors are set to 1 before
    // the chart is created.
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    ChartHostPage page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, kWidth, kHeight), nullptr, 0));
    CMyDrawCurveDlg chart;
    FillFullPlate(chart);
    ASSERT_TRUE(chart.Create(CMyDrawCurveDlg::kTemplate, &page));
    chart.MoveWindow(0, 0, kWidth, kHeight);
    CDC canvas;
    CBitmap bitmap;
    canvas.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    canvas.SelectObject(&bitmap);
    // Only the plot: the labels around it depend on the fonts of the machine.
    const CRect plot(70, 12, kWidth - 14, kHeight - 33);
    auto fingerprint = [&] {
        // XOR followed by a multiplication makes the result depend on the order of the pixels as
        // well as on their colours, so two swapped pixels change it. The unsigned product wraps at
        // 64 bits by definition.
        std::uint64_t hash = 1469598103934665603ULL;
        int inked = 0;
        for (int y = plot.top; y < plot.bottom; ++y) {
            for (int x = plot.left; x < plot.right; ++x) {
                const COLORREF pixel = canvas.GetPixel(x, y);
                // Pixels that are neither plot grey nor white count as ink. With a plot 776 pixels
                // wide, the check below wants more than 31040 of them, so a nearly empty picture
                // is reported as such and not merely as a wrong fingerprint.
                inked += pixel != RGB(250, 250, 250) && pixel != RGB(255, 255, 255);
                hash = (hash ^ pixel) * 1099511628211ULL;
            }
        }
        return std::pair{hash, inked};
    };
    chart.DrawChart(canvas);
    const auto [first, inked] = fingerprint();
    EXPECT_GT(inked, plot.Width() * 40);
    EXPECT_EQ(first, kFingerprint);
    // A full repaint over the first picture draws the same one again.
    chart.backgroundDirty = TRUE;
    chart.InvalidateThresholds();
    chart.DrawChart(canvas);
    EXPECT_EQ(fingerprint().first, first);
    chart.DestroyWindow();
    page.DestroyWindow();
}

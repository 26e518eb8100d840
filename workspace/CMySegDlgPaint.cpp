// Painting of the protocol view and its hit test. The paint stores where it drew each label,
// plateau and camera in the records, so the hit test needs no geometry of its own.

#include "workspace/CMySegDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"
#include "platform/Graphics.h"
#include "workspace/ProtocolRules.h"

#include <algorithm>

namespace {

constexpr ARGB kFrameFill = 0xFFF1F4F6;
constexpr ARGB kFrameOutline = 0xFFD8D8D8;
// COLORREF stores its bytes as blue, green, red, while ARGB runs alpha, red, green, blue. The two
// orders mix in this table: kTemperatureText 0x5F5700 and kProfileLine 0xFF00575F are the same
// colour.
constexpr COLORREF kHeaderBand = 0xF9F4F1;
// One step short of pure white in the blue byte. PaintProfile's final copy treats exact white as
// transparent, so a plot band of 0xFFFFFF would let the frame behind show through.
constexpr COLORREF kPlotBand = 0xFEFFFF;
constexpr COLORREF kGridLine = 0xD8D8D8;
constexpr COLORREF kSelectedHeader = 0xD3BCAE;
constexpr COLORREF kSelectedStepEditor = 0xFFF0E8;
constexpr COLORREF kSelectedStepRun = 0xF5F4E6;
constexpr COLORREF kTemperatureText = 0x5F5700;
constexpr COLORREF kStepNameText = 0x666666;
constexpr COLORREF kSegmentNameText = 0x654539;
constexpr ARGB kProfileLine = 0xFF00575F;
constexpr float kProfileWidth = 2.0f;
constexpr ARGB kBarArrow = 0xFF808080;
constexpr int kSegPaintTextCycle = 238;
constexpr UINT kNameFlags = kTextCentredLine | DT_END_ELLIPSIS;

int ImageWidth(const std::unique_ptr<Gdiplus::Image>& image)
{
    return image ? static_cast<int>(image->GetWidth()) : 0;
}

int ImageHeight(const std::unique_ptr<Gdiplus::Image>& image)
{
    return image ? static_cast<int>(image->GetHeight()) : 0;
}

void VerticalLine(CDC& dc, int x, int top, int bottom)
{
    dc.FillSolidRect(x, top, 1, bottom - top, kGridLine);
}

// Turns a rectangle on the profile canvas into one relative to the visible part by subtracting the
// scroll position. With dx = 255, a label drawn at 300 is stored at 45. The rectangle is taken by
// value, so the one used for drawing stays as it was.
CRect Shifted(CRect rect, int dx)
{
    rect.OffsetRect(-dx, 0);
    return rect;
}

} // namespace

// Returning TRUE tells Windows that the background is done. OnPaint covers the whole client area
// from an off-screen canvas, so erasing here first would only add flicker.
BOOL CMySegDlg::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    return TRUE;
}

// Builds the whole picture off screen and copies it to the window in one go at the end. The order
// matters: background and frame first, then the profile, with the scroll bar and the gradient text
// over them.
void CMySegDlg::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paint, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, m_crBack);
    DrawRoundRect(&dc, 0, 0, static_cast<float>(client.Width() - 1), static_cast<float>(client.Height() - 1),
                  8, 8, 8, 8, TRUE, kFrameOutline, 1, TRUE, kFrameFill);
    // The panel needs the user's switch, a protocol with a gradient and a laid-out rectangle. The
    // result is kept because it is used twice: the panel's frame goes under the profile and its
    // text is drawn after it.
    const bool panelShown = m_bGradPanelOn && m_bHasGradient && !m_rcGradPanel.IsRectEmpty();
    if (panelShown) {
        DrawRoundRect(&dc, static_cast<float>(m_rcGradPanel.left), 0,
                      static_cast<float>(client.Width() - m_rcGradPanel.left - 1),
                      static_cast<float>(client.Height() - 1), 0, 8, 8, 0, TRUE, kFrameOutline, 1, TRUE,
                      kFrameFill);
    }
    PaintProfile(dc);
    PaintScrollBar(dc);
    if (panelShown) {
        PaintGradientPanel(dc);
    }
    canvas.CopyTo(&paint);
}

// Maps a temperature to a canvas y, with hotter levels higher up. The lowest temperature sits k
// above the bottom, which leaves room for half a step icon and the camera below it. For a profile
// height of 400, 3 pixels per degree, a 40 pixel icon at scale 1 and a 30 pixel camera, k is 50,
// and a level 10 degrees above the minimum lands at 400 - 30 - 50 = 320.
int CMySegDlg::YOfTemperature(float temperature) const
{
    const double k = std::max(0.0, ImageHeight(m_stepIcon) * g_dScaleY * 0.5 + m_nIconHeight);
    return static_cast<int>(m_nProfileHeight - (temperature - kMinStepTemperature) * m_dPixPerDegree -
                            static_cast<int>(k));
}

// The inverse of YOfTemperature, and it must use the same k. It relies on m_nIconHeight and
// m_dPixPerDegree from the last PaintProfile, so it follows the scale that is on screen. On false
// the output argument is left untouched.
bool CMySegDlg::TemperatureFromY(int y, float& temperature) const
{
    // A plot lower than the two icons leaves no scale: nothing to divide by.
    if (!(m_dPixPerDegree > 0.0)) {
        return false;
    }
    const int k = std::max(0, static_cast<int>(ImageHeight(m_stepIcon) * g_dScaleY * 0.5 + m_nIconHeight));
    const int bar = m_hScroll.visible ? m_hScroll.height : 0;
    // Measures up from the client's bottom edge, less the scroll bar if it is shown. With a client
    // height of 412, a bar of 12, k = 50 and 3 pixels per degree, y = 320 gives 30 / 3 = 10
    // degrees above the minimum. The result is not clamped, so a y outside the plot gives a
    // temperature outside the permitted range.
    temperature =
        static_cast<float>((m_rcClient.Height() - k - y - bar) / m_dPixPerDegree + kMinStepTemperature);
    return true;
}

// The level the first drawn column's ramp starts from: the step before it, 4 °C before the
// protocol's first step.
float CMySegDlg::LevelBeforeFirstColumn() const
{
    float level = kMinStepTemperature;
    const CSegItemInfo* segment = SegmentAt(m_nFirstSeg);
    // When the view starts inside a segment, the step before is in that same segment. Otherwise it
    // is the last step of an earlier one.
    if (segment != nullptr && m_nFirstSegStep > 0) {
        level = segment->GetStepAt(m_nFirstSegStep - 1)->m_fTemperature;
    } else if (const CSegItemInfo* previous = SegmentAt(m_nFirstSeg - 1); previous != nullptr) {
        // Walks back over segments without steps, since GetStepAt(GetStepNum() - 1) would ask for
        // index -1 there. If none of the earlier segments has a step, the level stays at the
        // minimum.
        for (int s = m_nFirstSeg - 1; s >= 0; --s) {
            const CSegItemInfo* candidate = SegmentAt(s);
            if (candidate->GetStepNum() > 0) {
                level = candidate->GetStepAt(candidate->GetStepNum() - 1)->m_fTemperature;
                break;
            }
        }
    }
    // Keeps the start of the first ramp within the range the plot's scale covers.
    return std::clamp(level, kMinStepTemperature, kMaxStepTemperature);
}

// Draws the visible segments on a canvas of their own and copies the scrolled part into the
// window's canvas. It also sets the scale that YOfTemperature and TemperatureFromY use, and
// through its helpers refreshes the rectangles that HitTest reads.
void CMySegDlg::PaintProfile(CDC& dc)
{
    const int width = std::max(m_nVisibleWidth, m_rcPlot.Width());
    const int height = std::max(m_nProfileHeight, m_rcPlot.Height());
    if (width <= 0 || height <= 0) {
        return;
    }
    const CRect area(0, 0, width, height);
    KitCanvas profile(&dc, area, false);
    CDC& pdc = profile.dc();
    pdc.FillSolidRect(&area, kPlotBand);
    // These two members must be set before the first YOfTemperature call below, or the levels
    // would be drawn with the scale of the previous paint.
    m_nIconHeight = static_cast<int>(ImageHeight(m_camera) * g_dScaleY);
    // The height left after both icons is spread over the temperature range. A plot of 330 with
    // icons of 40 and 30 leaves 260 pixels, so a range of 100 degrees would get 2.6 pixels each.
    // If the plot is lower than the icons, the value turns negative and TemperatureFromY refuses
    // to convert.
    m_dPixPerDegree =
        (m_rcPlot.Height() - ImageHeight(m_stepIcon) * g_dScaleY - ImageHeight(m_camera) * g_dScaleY) /
        (kMaxStepTemperature - kMinStepTemperature);
    const int header = m_nHeaderHeight;
    pdc.FillSolidRect(0, 0, width, header, kHeaderBand);
    pdc.FillSolidRect(0, header, width, height - header, kPlotBand);
    pdc.FillSolidRect(0, header - 1, width, 1, kGridLine);

    // Canvas x is counted from the start of the first visible segment, not of the protocol. x0 is
    // where the visible part begins: with two hidden steps, columns of 120 and an offset of 15 it
    // is 2 * 120 + 15 = 255.
    const int x0 = m_nFirstSegStep * m_nColWidth + m_nOffset;
    if (m_nFirstSeg >= 0 && m_nLastSeg >= m_nFirstSeg) {
        int previousY = YOfTemperature(LevelBeforeFirstColumn());
        int x = 0;
        for (int s = m_nFirstSeg; s <= m_nLastSeg; ++s) {
            // The pointer is not checked here, so the visible range must hold valid segment
            // indices whenever a paint can run.
            CSegItemInfo& segment = *SegmentAt(s);
            PaintSegmentHeader(pdc, segment, s, x, x0);
            // Only the outer segments can be cut off. Those between them are drawn from step 0 to
            // their last step, and when one segment fills the view both limits apply to it.
            const int firstStep = s == m_nFirstSeg ? m_nFirstSegStep : 0;
            const int lastStep = s == m_nLastSeg ? m_nLastSegStep : segment.GetStepNum() - 1;
            for (int t = firstStep; t <= lastStep; ++t) {
                // previousY goes in as the level of the step before and comes back as this step's
                // level, which joins the ramps across segment borders. The steps must therefore be
                // painted from left to right.
                PaintStep(pdc, segment, t, x + t * m_nColWidth, x0, previousY);
            }
            // Advances by the full width, hidden steps included, because t * m_nColWidth above
            // also counts from the segment's own first step.
            x += segment.GetStepNum() * m_nColWidth;
        }
    }
    // A selected header's fill covers the separator drawn earlier at header - 1, so a line one row
    // lower is drawn once the columns are finished.
    pdc.FillSolidRect(0, header, width, 1, kGridLine);
    pdc.FillSolidRect(0, height - ScaleY(40), width, 1, kGridLine);
    // White is the key: the frame's outline and rounded corners stay on top.
    dc.TransparentBlt(1, 1, m_rcPlot.Width(), height, &pdc, x0, 0, m_rcPlot.Width(), height,
                      RGB(0xFF, 0xFF, 0xFF));
}

// Gives "3/40" for the current segment of a run and "40" for other segments. Outside a run, or
// with m_bNamedRunCycles set, the translated label and a colon go in front. An index without a
// segment gives an empty string.
CString CMySegDlg::CycleText(int segIndex) const
{
    const CSegItemInfo* segment = SegmentAt(segIndex);
    if (segment == nullptr) {
        return CString();
    }
    CString cycles;
    if (m_bRunDisplay && segIndex == m_nCurSeg) {
        cycles.Format(u"%d/%d", m_nCurCycle, segment->m_nCycleNum);
    } else {
        cycles.Format(u"%d", segment->m_nCycleNum);
    }
    if (!m_bRunDisplay || m_bNamedRunCycles) {
        cycles = Text(kSegPaintTextCycle) + u":" + cycles;
    }
    return cycles;
}

// Draws name and cycle count centred over the segment's full width, including any part scrolled
// out of view, and stores the three rectangles for HitTest. The fill comes first so that it does
// not cover the text.
void CMySegDlg::PaintSegmentHeader(CDC& dc, CSegItemInfo& segment, int segIndex, int x, int x0)
{
    const int w = segment.GetStepNum() * m_nColWidth;
    const CRect header(x, 0, x + w, m_nHeaderHeight);
    if (segment.m_bSelected) {
        dc.FillSolidRect(&header, kSelectedHeader);
    }
    segment.m_rcHeader = Shifted(header, x0);

    CFont* old = dc.SelectObject(&m_segNameFont.font);
    // The width must be measured with the font that draws the text. The extra 20 scaled pixels
    // widen the stored name rectangle too, and so the area that answers a click.
    const int nameWidth = dc.GetTextExtent(segment.m_strSegName).cx + ScaleX(20);
    dc.SelectObject(old);
    const CRect name(x + (w - nameWidth) / 2, 1, x + (w - nameWidth) / 2 + nameWidth, ScaleY(25) + 1);
    DrawKitText(dc, segment.m_strSegName, name, m_segNameFont.font, kSegmentNameText, kTextCentredLine);
    segment.m_rcName = Shifted(name, x0);

    const CString cycles = CycleText(segIndex);
    old = dc.SelectObject(&m_valueFont.font);
    const int cycleWidth = dc.GetTextExtent(cycles).cx;
    dc.SelectObject(old);
    const CRect cycleBox(x + (w - cycleWidth) / 2, ScaleY(25), x + (w - cycleWidth) / 2 + cycleWidth,
                         ScaleY(50));
    DrawKitText(dc, cycles, cycleBox, m_valueFont.font, kSegmentNameText, kTextCentredLine);
    segment.m_rcCycle = Shifted(cycleBox, x0);

    // Closes the segment over the full height. For a melt segment this is the only vertical line,
    // because PaintStep leaves out the ones between its steps.
    VerticalLine(dc, x + w, 0, m_nProfileHeight);
}

// Draws one column: the ramp from the previous level fills the left half, and the plateau with its
// icon and labels the right half. Each rectangle is stored shifted by x0, which makes the record
// valid for the current scroll position until the next paint.
void CMySegDlg::PaintStep(CDC& dc, CSegItemInfo& segment, int stepIndex, int c0, int x0, int& previousY)
{
    CStepItemInfo& step = *segment.GetStepAt(stepIndex);
    const int W = m_nColWidth;
    const int mid = c0 + W / 2;
    const int y = YOfTemperature(step.m_fTemperature);
    const double xs = g_dScaleX;
    const double ys = g_dScaleY;
    const bool melt = segment.GetBeMeltSeg() != 0;
    const bool collectAll = step.GetBeCollectAll() != 0;

    if (step.m_bSelected) {
        // Painted before everything else in the column so that it lies behind the icon and lines.
        // The inset leaves the grid lines at the edges uncovered.
        dc.FillSolidRect(c0 + 1, m_nHeaderHeight + 1, W - 2, m_nProfileHeight - 1 - (m_nHeaderHeight + 1),
                         m_bRunDisplay ? kSelectedStepRun : kSelectedStepEditor);
    }
    if (!melt) {
        VerticalLine(dc, c0 + W, m_nHeaderHeight, m_nProfileHeight);
    }

    CString temperature;
    temperature.Format(u"%.1lf\u2103", static_cast<double>(step.m_fTemperature));
    const int iconW = ImageWidth(m_stepIcon);
    const int iconH = ImageHeight(m_stepIcon);
    const int cameraHalf = ImageWidth(m_camera) / 2;
    const int cameraH = ImageHeight(m_camera);
    CRect temperatureBox;
    {
        // The block ends the Graphics object before the text is drawn on the same device context,
        // as GDI and GDI+ drawing should not be interleaved while a Graphics object holds it.
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        if (melt && collectAll) {
            const int meltW = ImageWidth(m_meltStepIcon);
            const int meltH = ImageHeight(m_meltStepIcon);
            if (m_meltStepIcon) {
                graphics.DrawImage(m_meltStepIcon.get(), mid, y - meltH / 2);
            }
            // The temperature takes the icon's upper half, ending at the plateau's y. If the image
            // is missing, both sizes are 0 and the box is empty.
            temperatureBox = CRect(mid, y - meltH / 2, mid + meltW, y);
        } else {
            const int top = static_cast<int>(y - ys * iconH / 2);
            if (m_stepIcon) {
                graphics.DrawImage(m_stepIcon.get(), mid, top, static_cast<int>(xs * iconW),
                                   static_cast<int>(ys * iconH));
            }
            temperatureBox = CRect(mid, top, static_cast<int>(mid + xs * iconW), y);
            if (!step.GetBeNoneCollect() && m_camera) {
                // The camera image holds two frames side by side, and the right one marks a step
                // that collects. For an image 64 wide, cameraHalf is 32, so the source starts at x
                // = 32 for a collecting step and at 0 otherwise.
                const int frameX = step.GetBeCollect() ? cameraHalf : 0;
                const Gdiplus::Rect dest(static_cast<int>(mid + (xs * iconW - xs * cameraHalf) / 2),
                                         static_cast<int>(y + ys * iconH / 2),
                                         static_cast<int>(xs * cameraHalf), static_cast<int>(ys * cameraH));
                graphics.DrawImage(m_camera.get(), dest, frameX, 0, cameraHalf, cameraH, Gdiplus::UnitPixel);
            }
        }
    }
    DrawKitText(dc, temperature, temperatureBox, m_valueFont.font, kTemperatureText, kTextCentredLine);
    CRect labelRect = temperatureBox;
    // Shrinking the label leaves a gap for the plateau, which HitTest tries after the labels. At
    // scale 1 with y = 200 the temperature label ends at 196, the plateau covers 198 to 202 and
    // the hold label starts at 204.
    labelRect.DeflateRect(ScaleX(12), ScaleY(2), ScaleX(12), ScaleY(4));
    step.m_rcTempLabel = Shifted(labelRect, x0);

    const CRect holdBox(mid, y, static_cast<int>(mid + xs * iconW), static_cast<int>(y + ys * iconH / 2));
    if (!collectAll) {
        CString hold;
        // Minutes are not carried into hours: 90 seconds give 01:30 and 3725 seconds give 62:05.
        hold.Format(u"%02d:%02d", step.m_nHoldSec / 60, step.m_nHoldSec % 60);
        DrawKitText(dc, hold, holdBox, m_valueFont.font, kTemperatureText, kTextCentredLine);
    }
    labelRect = holdBox;
    labelRect.DeflateRect(ScaleX(4), ScaleY(4), ScaleX(4), ScaleY(2));
    step.m_rcHoldLabel = Shifted(labelRect, x0);

    const int cameraLeft = static_cast<int>(mid + (xs * iconW - xs * cameraHalf) / 2);
    const int cameraTop = static_cast<int>(y + ys * iconH / 2);
    // Stored for each painted step, whether or not a camera was drawn, so HitTest can report
    // HIT_CAMERA for a step that shows none.
    step.m_rcCamera = Shifted(CRect(cameraLeft, cameraTop, cameraLeft + cameraHalf, cameraTop + cameraH), x0);

    {
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::Pen pen(Gdiplus::Color(kProfileLine), kProfileWidth);
        graphics.DrawLine(&pen, c0, previousY, mid, y);
        if (collectAll && m_meltTriangle) {
            const int frameW = ImageWidth(m_meltTriangle) / 2;
            const int frameH = ImageHeight(m_meltTriangle);
            // Puts the triangle's top left corner two fifths of the way along the ramp. With c0 =
            // 0, mid = 60, previousY = 300 and y = 200 that is (24, 260).
            const Gdiplus::Rect dest(c0 + (mid - c0) * 2 / 5, previousY + (y - previousY) * 2 / 5, frameW,
                                     frameH);
            graphics.DrawImage(m_meltTriangle.get(), dest, frameW, 0, frameW, frameH, Gdiplus::UnitPixel);
        }
        graphics.DrawLine(&pen, c0 + W, y, mid, y);
    }
    // Must follow the ramp and the triangle, which still need the old level.
    previousY = y;
    step.m_rcPlateau = Shifted(CRect(mid, y - 2, c0 + W, y + 2), x0);

    // Painting writes the default name into the record itself. The number counts within the
    // segment from 1, and since a name that is present is left alone, the step keeps it even if
    // its index changes later.
    if (step.m_strStepName.IsEmpty()) {
        step.m_strStepName = m_strStepBaseName;
        step.m_strStepName.AppendFormat(u"%d", stepIndex + 1);
    }
    const CRect name(c0, m_nProfileHeight - ScaleY(40), c0 + W, m_nProfileHeight - ScaleY(20));
    DrawKitText(dc, step.m_strStepName, name, m_stepNameFont.font, kStepNameText, kNameFlags);
}

void CMySegDlg::PaintScrollBar(CDC& dc)
{
    const tagScrollBar& bar = m_hScroll;
    if (!bar.visible) {
        return;
    }
    const CRect track(bar.rcBar);
    dc.FillSolidRect(&track, bar.backColour);
    // Layout changes the glyph, and the bar is const here, so the arrows are laid out on copies.
    tagArrowGlyph left = bar.glyph1;
    tagArrowGlyph right = bar.glyph2;
    left.Layout(bar.rcArrow1.left, bar.rcArrow1.top, bar.rcArrow1.right, bar.rcArrow1.bottom);
    right.Layout(bar.rcArrow2.left, bar.rcArrow2.top, bar.rcArrow2.right, bar.rcArrow2.bottom);
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    for (const auto& [glyph, points] : {std::pair{&left, left.left}, std::pair{&right, right.right}}) {
        const Gdiplus::Point corners[3] = {
            {points[0].x, points[0].y}, {points[1].x, points[1].y}, {points[2].x, points[2].y}};
        // A chevron is an open line through the three corners in the glyph's own colour and width.
        // Otherwise the same corners make a filled triangle.
        if (glyph->chevron) {
            Gdiplus::Pen pen{Gdiplus::Color(glyph->lineColour), static_cast<float>(glyph->penWidth)};
            graphics.DrawLines(&pen, corners, 3);
        } else {
            Gdiplus::SolidBrush brush{Gdiplus::Color(kBarArrow)};
            graphics.FillPolygon(&brush, corners, 3);
        }
    }
    const CRect thumb(bar.rcThumb);
    // A drag keeps the highlight even when the pointer has slipped off the thumb.
    const ARGB thumbColour = bar.thumbHover || m_bThumbDrag ? bar.thumbColour2 : bar.thumbColour;
    DrawRoundRect(&dc, static_cast<float>(thumb.left), static_cast<float>(thumb.top),
                  static_cast<float>(thumb.Width()), static_cast<float>(thumb.Height()), 2, 2, 2, 2, FALSE, 0,
                  1, TRUE, thumbColour);
}

// Describes the first step in protocol order that is both selected and has a gradient. Without one
// it returns the same labels with no values, so the panel is not blank.
CString CMySegDlg::BuildGradientInfoText() const
{
    CString text = m_strGradHeading + u"\n";
    int segIndex = 0;
    int globalStep = 0;
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next, ++segIndex) {
        int stepIndex = 0;
        for (auto* node = seg->value.m_lnkStep.head; node != nullptr; node = node->next, ++stepIndex) {
            ++globalStep;
            const CStepItemInfo& step = node->value;
            if (!step.m_bSelected || !step.m_bGradient) {
                continue;
            }
            // The segment number counts from 1, and the step number runs on through the whole
            // protocol. If the first segment has two steps, the first step of the second one is
            // shown as segment 2, step 3.
            text.AppendFormat(u"%s%d\n%s%d\n", m_strGradSegment, segIndex + 1, m_strGradStep, globalStep);
            float columns[CStepItemInfo::kGradientColumns] = {};
            float lower = 0.0f;
            float upper = 0.0f;
            float between = 0.0f;
            step.GetStepGradientInfo(columns, &lower, &upper, &between);
            for (int c = 0; c < CStepItemInfo::kGradientColumns; ++c) {
                text.AppendFormat(u"%s%d %.2lf\n", m_strGradColumn, c + 1, static_cast<double>(columns[c]));
            }
            text.AppendFormat(u"%s %.2lf", m_strGradSpan,
                              static_cast<double>(step.m_fGradientUpper - step.m_fTemperature));
            // Returning here means that further selected gradient steps are not listed.
            return text;
        }
    }
    text.AppendFormat(u"%s\n%s\n", m_strGradSegment, m_strGradStep);
    for (int c = 0; c < CStepItemInfo::kGradientColumns; ++c) {
        text.AppendFormat(u"%s%d\n", m_strGradColumn, c + 1);
    }
    text += m_strGradSpan;
    return text;
}

void CMySegDlg::PaintGradientPanel(CDC& dc)
{
    CString sample;
    // Measures a fixed sample instead of the real text, so the block does not shift when the
    // values change.
    for (int c = 1; c <= CStepItemInfo::kGradientColumns; ++c) {
        sample.AppendFormat(u"\u5217%d:1.23456\n", c);
    }
    CFont* old = dc.SelectObject(&font);
    CRect block(0, 0, 0, 0);
    dc.DrawText(sample, &block, DT_CALCRECT | DT_LEFT);
    dc.SelectObject(old);
    // Centres the block but never starts left of the panel. In a panel 200 wide, a block of 120
    // starts 40 in, while one of 260 would give -30 and is held at the edge.
    const int left =
        std::max(m_rcGradPanel.left, m_rcGradPanel.left + (m_rcGradPanel.Width() - block.Width()) / 2);
    const int top =
        std::max(m_rcGradPanel.top, m_rcGradPanel.top + (m_rcGradPanel.Height() - block.Height()) / 2);
    const CRect target(left, top, left + block.Width(), top + block.Height());
    DrawKitText(dc, BuildGradientInfoText(), target, font, textColour, DT_LEFT | DT_END_ELLIPSIS);
}

// Finds what lies under a point by comparing it with the rectangles of the last paint. After a
// change of scroll position or protocol, the answers are right again only once the view has been
// repainted.
tagSegHitInfo CMySegDlg::HitTest(int x, int y) const
{
    tagSegHitInfo hit;
    hit.x = x;
    hit.y = y;
    if (m_nFirstSeg < 0 || m_nLastSeg < 0 || m_nFirstSegStep < 0 || m_nLastSegStep < 0 ||
        m_nFirstSeg > m_nLastSeg) {
        return hit;
    }
    const POINT point{x, y};
    // Tested first because the column test further down looks at x alone and would claim points on
    // the bar.
    if (m_hScroll.visible && PtInRect(&m_hScroll.rcBar, point)) {
        hit.nCode = tagSegHitInfo::HIT_HSCROLL;
        hit.rc = m_hScroll.rcBar;
        return hit;
    }
    int counted = 0;
    for (int s = m_nFirstSeg; s <= m_nLastSeg; ++s) {
        const CSegItemInfo& segment = *SegmentAt(s);
        hit.nSeg = s;
        hit.nStep = -1;
        // The order decides: the name and cycle boxes lie over the header, so the header has to
        // come last or it would hide them. nStep stays -1 for these hits.
        for (const auto& [rect, code] : {std::pair{segment.m_rcCycle, tagSegHitInfo::HIT_CYCLES},
                                         std::pair{segment.m_rcName, tagSegHitInfo::HIT_SEGMENT_NAME},
                                         std::pair{segment.m_rcHeader, tagSegHitInfo::HIT_HEADER}}) {
            if (PtInRect(&rect, point)) {
                hit.nCode = code;
                hit.rc = rect;
                return hit;
            }
        }
        const int firstStep = s == m_nFirstSeg ? m_nFirstSegStep : 0;
        const int lastStep = s == m_nLastSeg ? m_nLastSegStep : segment.GetStepNum() - 1;
        for (int t = firstStep; t <= lastStep; ++t) {
            const CStepItemInfo& step = *segment.GetStepAt(t);
            ++counted;
            hit.nStep = t;
            for (const auto& [rect, code] : {std::pair{step.m_rcTempLabel, tagSegHitInfo::HIT_TEMPERATURE},
                                             std::pair{step.m_rcHoldLabel, tagSegHitInfo::HIT_HOLD},
                                             std::pair{step.m_rcPlateau, tagSegHitInfo::HIT_PLATEAU},
                                             std::pair{step.m_rcCamera, tagSegHitInfo::HIT_CAMERA}}) {
                if (PtInRect(&rect, point)) {
                    hit.nCode = code;
                    hit.rc = rect;
                    return hit;
                }
            }
            // Columns are passed from left to right, so the right edge is enough. With columns of
            // 120 and an offset of 30 the first ends at 90 and the second at 210, so x = 100 falls
            // in the second. hit.rc is not set for this code.
            if (x < counted * m_nColWidth - m_nOffset) {
                hit.nCode = tagSegHitInfo::HIT_COLUMN;
                return hit;
            }
        }
    }
    // By now hit carries the last segment and step tried, so a miss returns a fresh result with
    // just the point filled in.
    tagSegHitInfo nothing;
    nothing.x = x;
    nothing.y = y;
    return nothing;
}

// The protocol view: its protocol copy, the layout and the horizontal scrolling.

#include "workspace/CMySegDlg.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "workspace/ProtocolRules.h"

#include <algorithm>

namespace {

constexpr int kSegTextSegment = 57;
constexpr int kSegTextStep = 58;
constexpr int kSegTextGradient = 449;
constexpr int kSegTextColumn = 450;
constexpr int kSegTextSpan = 451;
constexpr int kEditorFontSize = 14;
// A COLORREF holds blue in its high byte, so this is RGB(2, 91, 199), a blue.
constexpr COLORREF kEditorBorder = 0xC75B02;
// The kit's thumb keeps 8 pixels to either edge of the bar.
constexpr int kDefaultBarThickness = 24;

} // namespace

CMySegDlg::CMySegDlg() : CDialogEx(kTemplateId)
{
    m_hScroll.orientation = tagScrollBar::kHorizontal;
    m_vScroll.orientation = tagScrollBar::kVertical;
    for (tagScrollBar* bar : {&m_hScroll, &m_vScroll}) {
        bar->glyph1.width = bar->glyph2.width = 4;
        bar->glyph1.height = bar->glyph2.height = 8;
    }
    // RecalcLayout takes this height as the thickness of the horizontal bar and as the length of
    // its arrows.
    m_hScroll.height = kDefaultBarThickness;
    m_vScroll.width = kDefaultBarThickness;
    m_stepIcon = LoadStrip(u".\\BkPic\\stepicon.png");
    m_camera = LoadStrip(u".\\BkPic\\camera.png");
    m_meltStepIcon = LoadStrip(u".\\BkPic\\MeltStepIcon.png");
    m_meltTriangle = LoadStrip(u".\\BkPic\\MeltTriangle.png");
}

CMySegDlg::~CMySegDlg() = default;

int CMySegDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialogEx::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // These members hold design pixels until now and screen pixels afterwards. Column arithmetic
    // such as scrolling and content width relies on the scaled value.
    m_nColWidth = ScaleX(m_nColWidth);
    m_nGradPanelWidth = ScaleX(m_nGradPanelWidth);
    m_nHeaderHeight = ScaleY(m_nHeaderHeight);
    m_nIconHeight = ScaleY(m_nIconHeight);
    m_hScroll.scaleX = m_vScroll.scaleX = g_dScaleX;
    m_hScroll.scaleY = m_vScroll.scaleY = g_dScaleY;

    m_edit.inPlace = 1;
    m_edit.inPlaceId = kEditorId;
    m_edit.roundedStyle = 0;
    // The editor sits on a label a little larger than its text: no room for the kit's margins.
    m_edit.leftMargin = m_edit.rightMargin = 2;
    m_edit.topMargin = m_edit.bottomMargin = 0;
    for (int state = 0; state < 4; ++state) {
        m_edit.borderColours[state] = kEditorBorder;
    }
    m_edit.SetFont(g_strUiFontFace, ScaleMean(kEditorFontSize), 400, 1);
    // The editor is created once, hidden and without area.
    m_edit.Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), this, kEditorId);

    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    m_strSegBaseName = language->GetText(kSegTextSegment);
    m_strStepBaseName = language->GetText(kSegTextStep);
    return 0;
}

void CMySegDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    m_rcClient = CRect(0, 0, cx, cy);
    // The layout comes first because CalcVisibleSteps measures the columns against the plot
    // rectangle it sets.
    RecalcLayout();
    CalcVisibleSteps();
}

// ---- the protocol ----

int CMySegDlg::SetSegments(const CLinkList<CSegItemInfo>* source, BOOL repaint)
{
    // A null source leaves the view with an empty protocol. The list is emptied before the source
    // is read, so the source must not be the view's own list.
    m_lnkSeg.RemoveAll();
    if (source != nullptr) {
        m_lnkSeg = *source;
    }
    int number = 1;
    for (auto* node = m_lnkSeg.head; node != nullptr; node = node->next) {
        node->value.CorrectIndex(number++);
    }
    // The order matters: the layout compares the content width with the plot to decide on the
    // scroll bar, and the visible steps depend on the plot. The scroll position is not reset here;
    // CalcVisibleSteps pulls it back if the new protocol is shorter.
    CalcContentWidth();
    RecalcLayout();
    CalcVisibleSteps();
    if (repaint && m_hWnd != nullptr) {
        Invalidate();
    }
    return 1;
}

int CMySegDlg::GetSegments(CLinkList<CSegItemInfo>* target) const
{
    if (target != nullptr) {
        *target = m_lnkSeg;
    }
    return 1;
}

// Clears the marks on segments and on their steps, then repaints if the window exists.
int CMySegDlg::ClearSelection()
{
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next) {
        seg->value.m_bSelected = 0;
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
            step->value.m_bSelected = 0;
        }
    }
    if (m_hWnd != nullptr) {
        Invalidate();
    }
    return 0;
}

// -1 stands for no position. Nothing is repainted here, so a visible change needs an Invalidate
// from the caller.
void CMySegDlg::ResetRunPosition()
{
    m_nMarkedSeg = m_nMarkedStep = -1;
    m_nCurCycle = m_nCurSeg = m_nCurStep = -1;
}

// Rewrites the names from firstSegment to the end, for use after segments were inserted or
// removed. Segment numbers are the index plus one, so index 2 gets number 3, while step numbers
// restart at 1 in each segment. An index out of range, which includes any index on an empty
// protocol, changes nothing.
void CMySegDlg::RenumberNames(int firstSegment)
{
    if (firstSegment < 0 || firstSegment >= m_lnkSeg.GetCount()) {
        return;
    }
    for (int s = firstSegment; s < m_lnkSeg.GetCount(); ++s) {
        CSegItemInfo* segment = SegmentAt(s);
        segment->m_strSegName = m_strSegBaseName;
        segment->m_strSegName.AppendFormat(u"%d", s + 1);
        int number = 1;
        for (auto* step = segment->m_lnkStep.head; step != nullptr; step = step->next) {
            step->value.m_strStepName = m_strStepBaseName;
            step->value.m_strStepName.AppendFormat(u"%d", number++);
        }
    }
}

int CMySegDlg::CountSegmentsWithSelection() const
{
    int count = 0;
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next) {
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
            if (step->value.m_bSelected) {
                ++count;
                // Leaves only the inner loop, so a segment with several selected steps counts
                // once.
                break;
            }
        }
    }
    return count;
}

// Returns the index of the first segment that holds a selected step, or -1. It looks at the step
// marks, not at the segment's own m_bSelected.
int CMySegDlg::GetSelectedSegment() const
{
    if (m_lnkSeg.GetCount() == 0) {
        return -1;
    }
    int index = 0;
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next, ++index) {
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
            if (step->value.m_bSelected) {
                return index;
            }
        }
    }
    return -1;
}

int CMySegDlg::HasGradientStep() const
{
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next) {
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
            if (step->value.m_bGradient) {
                return 1;
            }
        }
    }
    return 0;
}

// Has to run after the language was switched: the current language supplies the new base name, and
// the other one of the pair is taken as the language the names were written in.
void CMySegDlg::CorrectNamesLanguage()
{
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    const int current = language->GetLanguage();
    const int other =
        CLanguageInfo::IsEnglishNumber(current) ? CLanguageInfo::kChinese : CLanguageInfo::kEnglish;
    const CString oldBase = language->GetText(kSegTextSegment, other);
    const CString newBase = language->GetText(kSegTextSegment);
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next) {
        seg->value.CorrectNameLanguage(oldBase, newBase);
    }
}

// Refreshes the base names and headings only. Existing segment and step names keep their text
// until RenumberNames or CorrectNamesLanguage goes over them.
void CMySegDlg::TakeLabelsFromLanguage()
{
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    m_strSegBaseName = language->GetText(kSegTextSegment);
    m_strStepBaseName = language->GetText(kSegTextStep);
    m_strGradHeading = language->GetText(kSegTextGradient);
    m_strGradSegment = m_strSegBaseName;
    m_strGradStep = m_strStepBaseName;
    m_strGradColumn = language->GetText(kSegTextColumn);
    m_strGradSpan = language->GetText(kSegTextSpan);
}

// Empties the view and brings its layout up to date before load runs, then lets load fill a
// separate list that SetSegments takes over, numbers and lays out.
void CMySegDlg::LoadTemplate(void (*load)(CLinkList<CSegItemInfo>&, const CLanguageInfo*))
{
    if (m_lnkSeg.GetCount() > 0) {
        m_lnkSeg.RemoveAll();
        CalcContentWidth();
        RecalcLayout();
        CalcVisibleSteps();
        if (m_hWnd != nullptr) {
            Invalidate();
        }
    }
    CLinkList<CSegItemInfo> protocol;
    load(protocol, CLanguageInfo::GetInstance());
    SetSegments(&protocol, TRUE);
}

void CMySegDlg::LoadDefaultProgram()
{
    // The leading :: picks the free function; without it the name would mean this member. The two
    // loaders below do the same.
    LoadTemplate(&::LoadDefaultProgram);
}

void CMySegDlg::LoadAmplifyTemplate()
{
    LoadTemplate(&::LoadAmplifyTemplate);
}

void CMySegDlg::LoadAmplifyMeltTemplate()
{
    LoadTemplate(&::LoadAmplifyMeltTemplate);
}

int CMySegDlg::StepCount() const
{
    int count = 0;
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next) {
        count += seg->value.GetStepNum();
    }
    return count;
}

// Turns a segment and a step within it into a column counted over the whole protocol. With
// segments of 2 and 3 steps, segment 1 step 2 is column 2 + 2 = 4. Nothing is checked here, so the
// caller must pass a segment that exists.
int CMySegDlg::GetGlobalStepIndex(int segment, int step) const
{
    int column = 0;
    for (int s = 0; s < segment; ++s) {
        column += SegmentAt(s)->GetStepNum();
    }
    return column + step;
}

// ---- layout ----

int CMySegDlg::CalcContentWidth()
{
    // Each step takes one column, so this has to be rerun whenever the number of steps or the
    // column width changes.
    m_nContentWidth = StepCount() * m_nColWidth;
    return m_nContentWidth;
}

// Brings everything derived from the steps up to date after they were edited in place. It doesn't
// repaint.
int CMySegDlg::RefreshLayout()
{
    m_bHasGradient = HasGradientStep();
    CalcContentWidth();
    RecalcLayout();
    CalcVisibleSteps();
    return 0;
}

void CMySegDlg::RecalcLayout()
{
    m_bHasGradient = HasGradientStep();
    const int m = m_nMargin;
    const int cx = m_rcClient.Width();
    const int cy = m_rcClient.Height();
    // The gradient panel takes room only when it is switched on and some step has a gradient;
    // otherwise its width is 0 and the plot reaches the right margin.
    const int panel = m_bGradPanelOn && m_bHasGradient ? m_nGradPanelWidth : 0;
    m_rcHeader = CRect(m, m, cx - panel, m_nHeaderHeight);
    m_rcPlot = CRect(m, m + m_nHeaderHeight, cx - m - panel, cy - m);
    m_rcGradPanel = CRect(cx - m - panel, m, cx - m, cy - m);
    m_nProfileHeight = cy - 2 * m;
    // The bar takes height but no width from the plot, so this test still holds after the plot is
    // shortened below.
    m_hScroll.visible = m_rcPlot.Width() < m_nContentWidth ? 1 : 0;
    if (m_hScroll.visible) {
        const int thickness = m_hScroll.height;
        m_hScroll.rcBar = {0, cy - thickness, cx - panel, cy};
        m_hScroll.arrowLength = thickness;
        // With a client height of 400, a margin of 10 and a bar of 24, the plot ends at 366 and
        // the profile height is 400 - 20 - 24 = 356.
        m_rcPlot.bottom = cy - thickness - m;
        m_nProfileHeight = cy - 2 * m - thickness;
    } else {
        m_hScroll.position = 0;
    }
    SyncScrollBar();
    // The view never sets a content height, so the plot is never lower than it.
    m_vScroll.visible = 0;
}

// Passes the scroll state to the bar. The first column and its offset are the real position and
// the bar only mirrors them: column 3 with offset 40 and columns 100 wide gives 340. A hidden bar
// is left alone.
void CMySegDlg::SyncScrollBar()
{
    if (!m_hScroll.visible) {
        return;
    }
    m_hScroll.range = m_nContentWidth;
    m_hScroll.page = m_rcPlot.Width();
    m_hScroll.position = std::max(m_nFirstCol, 0) * m_nColWidth + m_nOffset;
    m_hScroll.Update();
}

// ---- scrolling ----

int CMySegDlg::CalcVisibleSteps()
{
    const int columns = StepCount();
    // An empty protocol has no visible column or segment. The -1 in m_nFirstCol is what ScrollBy
    // and EnsureStepVisible test before they move anything.
    if (columns == 0) {
        m_nFirstCol = m_nLastCol = -1;
        m_nOffset = m_nLastColVisWidth = 0;
        m_nFirstSeg = m_nLastSeg = m_nFirstSegStep = m_nLastSegStep = -1;
        m_nVisibleWidth = 0;
        return 0;
    }
    // Everything fits, so any earlier scroll offset is dropped.
    if (m_nContentWidth <= m_rcPlot.Width()) {
        m_nFirstCol = 0;
        m_nLastCol = columns - 1;
        m_nOffset = m_nLastColVisWidth = 0;
    } else {
        // The view was empty before, so it starts at the left end.
        if (m_nFirstCol < 0) {
            m_nFirstCol = 0;
            m_nOffset = 0;
        }
        // The protocol may have become shorter since the last call, which can leave the old first
        // column beyond its end.
        m_nFirstCol = std::min(m_nFirstCol, columns - 1);
        WalkLastColumn();
    }
    FindVisibleSegments();
    SyncScrollBar();
    return 0;
}

// From the first column and its offset, the last column at least partly inside the plot; when
// the columns end before the plot is filled, the first column moves back until they fill it.
void CMySegDlg::WalkLastColumn()
{
    const int columns = StepCount();
    const int plotWidth = m_rcPlot.Width();
    const int width = m_nColWidth;
    // Example with columns 100 wide, a plot of 250 and column 0 at offset 30: the right edges fall
    // at 70, 170 and 270, so column 2 is the last one. Each pass that doesn't fill the plot moves
    // the start to the left, until column 0 with offset 0 ends the loop.
    for (;;) {
        int x = width - m_nOffset;
        int column = m_nFirstCol;
        while (x < plotWidth && column < columns - 1) {
            ++column;
            x += width;
        }
        if (x >= plotWidth) {
            m_nLastCol = column;
            // 0 means that the last column is wholly visible, not that it is hidden. In the
            // example above it shows 250 - (270 - 100) = 80 pixels.
            m_nLastColVisWidth = x == plotWidth ? 0 : plotWidth - (x - width);
            return;
        }
        if (m_nFirstCol == 0 && m_nOffset == 0) {
            m_nLastCol = columns - 1;
            m_nLastColVisWidth = 0;
            return;
        }
        if (m_nFirstCol == 0) {
            m_nOffset = 0;
        } else {
            --m_nFirstCol;
        }
    }
}

// Translates the first and last visible column into segments and steps within them. With segments
// of 2 and 3 steps and columns 1 to 3 visible, the first is segment 0 step 1 and the last is
// segment 1 step 1. Both can fall into the same segment, so the two tests are independent.
void CMySegDlg::FindVisibleSegments()
{
    m_nFirstSeg = m_nLastSeg = m_nFirstSegStep = m_nLastSegStep = -1;
    int column = 0;
    int index = 0;
    for (auto* seg = m_lnkSeg.head; seg != nullptr; seg = seg->next, ++index) {
        const int steps = seg->value.GetStepNum();
        if (m_nFirstSeg < 0 && m_nFirstCol < column + steps) {
            m_nFirstSeg = index;
            m_nFirstSegStep = m_nFirstCol - column;
        }
        if (m_nLastCol < column + steps) {
            m_nLastSeg = index;
            m_nLastSegStep = m_nLastCol - column;
            break;
        }
        column += steps;
    }
    // The width covers the visible segments in full, including their steps scrolled out of the
    // plot: in that example 5 columns, not 3.
    int steps = 0;
    for (int s = std::max(m_nFirstSeg, 0); m_nFirstSeg >= 0 && s <= m_nLastSeg; ++s) {
        steps += SegmentAt(s)->GetStepNum();
    }
    m_nVisibleWidth = steps * m_nColWidth;
}

// Moves the view by pixels, to the right when positive, and stops at either end of the content.
// With columns 100 wide, position 150 plus 80 is 230, which becomes column 2 with offset 30.
// Nothing is repainted when the position stays the same, and the test on the column width also
// guards the division.
void CMySegDlg::ScrollBy(int pixels)
{
    const int position = std::max(m_nFirstCol, 0) * m_nColWidth + m_nOffset;
    const int wanted = std::clamp(position + pixels, 0, std::max(0, m_nContentWidth - m_rcPlot.Width()));
    if (wanted == position || m_nFirstCol < 0 || m_nColWidth <= 0) {
        return;
    }
    m_nFirstCol = wanted / m_nColWidth;
    m_nOffset = wanted % m_nColWidth;
    CalcVisibleSteps();
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

// Scrolls no further than needed to show the whole step and reports what happened, or which check
// turned the request down. The checks run in order, and the step is compared with the segment only
// once the segment is known to exist.
int CMySegDlg::EnsureStepVisible(int segment, int step)
{
    int result = ENSURE_ALREADY_VISIBLE;
    const CSegItemInfo* seg = segment >= 0 ? SegmentAt(segment) : nullptr;
    if (m_nFirstCol < 0 || m_nLastCol < 0) {
        result = ENSURE_NOTHING_VISIBLE;
    } else if (segment < 0) {
        result = ENSURE_SEGMENT_NEGATIVE;
    } else if (segment >= m_lnkSeg.GetCount()) {
        result = ENSURE_SEGMENT_BEYOND;
    } else if (seg == nullptr) {
        result = ENSURE_SEGMENT_MISSING;
    } else if (step < 0) {
        result = ENSURE_STEP_NEGATIVE;
    } else if (step >= seg->GetStepNum()) {
        result = ENSURE_STEP_BEYOND;
    } else {
        const int column = GetGlobalStepIndex(segment, step);
        if (column >= StepCount()) {
            result = ENSURE_NO_COLUMN;
        } else if (column < m_nFirstCol) {
            // A step left of the view, or the first column itself when looked up from further
            // right, is aligned with the plot's left edge.
            m_nFirstCol = column;
            m_nOffset = 0;
            CalcVisibleSteps();
            RecalcLayout();
            result = ENSURE_SCROLLED;
        } else if (column > m_nLastCol || (column == m_nLastCol && m_nLastColVisWidth != 0)) {
            // First shift by whole columns so that the wanted one becomes the last; the shift is 0
            // if it already is the last but is cut off.
            m_nFirstCol += column - m_nLastCol;
            CalcVisibleSteps();
            if (m_nLastColVisWidth != 0) {
                // Then shift by the hidden part of that column. With columns 100 wide, a plot of
                // 250 and offset 60, the last column shows 10 pixels, so the offset grows by 90 to
                // 150. That carries over into one more column and offset 50, and the last column
                // then ends exactly at the plot's edge.
                m_nOffset += m_nColWidth - m_nLastColVisWidth;
                if (m_nOffset >= m_nColWidth) {
                    ++m_nFirstCol;
                    m_nOffset -= m_nColWidth;
                }
            }
            CalcVisibleSteps();
            RecalcLayout();
            result = ENSURE_SCROLLED;
        }
    }
    // The repaint happens for each result, also when nothing was scrolled.
    if (m_hWnd != nullptr) {
        Invalidate();
    }
    return result;
}

/*
 * Shows groups of colour swatches in a pop-up and posts the clicked colour to the owner window.
 * Layout turns the metrics into title rectangles, swatch origins and hit rectangles, and both
 * drawing and hit testing work from these, so what is painted and what is clicked stay in step.
 * Creation scales the metrics before the window is sized, and each paint lays the groups out
 * again. A click goes from GroupAt through ColourAt to SwatchColour, and the window is then
 * hidden, not destroyed.
 */
#include "controls/CColorSelectDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CPaintDC.h"
#include "platform/Gdiplus.h"

#include <algorithm>

using namespace Gdiplus;

namespace {
// A COLORREF holds blue, green, red from the high byte down, so this is red 0x39, green 0x45, blue
// 0x65. The ARGB constants below have red first.
constexpr COLORREF kTextColour = 0x654539;
constexpr ARGB kFrameOutline = 0xFFC2C1C1;
constexpr ARGB kFrameFill = 0xFFFFFFFF;
constexpr ARGB kSwatchOutline = 0xFFE2E4E7;
constexpr int kFontHeight = 14;
constexpr int kTitleLeft = 12;
constexpr int kTitleRight = 100;
constexpr int kTitleHeight = 25;
constexpr int kTitleGap = 2; // title to its swatches
constexpr int kGroupGap = 5; // one group to the next
constexpr int kTintRowsGaps = CColorSelectDlg::kTintRows - 1;
} // namespace

// The first index is the row and the second the column. Columns share the theme row's spacing, so
// each one hangs under the theme colour of the same index and darkens downwards.
const ARGB CColorSelectDlg::kTints[kTintRows][kTintColumns] = {
    {0xFFF2F2F2, 0xFF7F7F7F, 0xFFDDD9C3, 0xFFC6D9F0, 0xFFDBE5F1, 0xFFF2DCDB, 0xFFEBF1DD, 0xFFE5E0EC,
     0xFFDBEEF3, 0xFFFDEADA},
    {0xFFD9D9D9, 0xFF595959, 0xFFC4BD97, 0xFF8DB3E2, 0xFFB8CCE4, 0xFFE5B9B7, 0xFFD7E3BC, 0xFFCCC1D9,
     0xFFB7DDE8, 0xFFFBD5B5},
    {0xFFBFBFBF, 0xFF404040, 0xFF938953, 0xFF548DD4, 0xFF95B3D7, 0xFFD99694, 0xFFC3D69B, 0xFFB2A1C7,
     0xFF92CDDC, 0xFFFAC08F},
    {0xFFA5A5A5, 0xFF262626, 0xFF494429, 0xFF17365D, 0xFF366092, 0xFF953734, 0xFF76923C, 0xFF5F497A,
     0xFF31859B, 0xFFE36C09},
    {0xFF808080, 0xFF0D0D0D, 0xFF1D1B10, 0xFF0F243E, 0xFF244061, 0xFF632423, 0xFF4F6128, 0xFF3F3151,
     0xFF205867, 0xFF974806},
};

// One flat table in three slices: theme at 0 to 9, standard at 10 to 19, extra at 20 to 25. Draw
// and SwatchColour both compute these offsets, so the order here must not change without them.
const ARGB CColorSelectDlg::kFurther[kThemeCount + kStandardCount + kExtraCount] = {
    // theme
    0xFFFFFFFF, 0xFF000000, 0xFFEEECE1, 0xFF1F497D, 0xFF4F81BD, 0xFFC0504D, 0xFF9BBB59, 0xFF8064A2,
    0xFF4BACC6, 0xFFF79646,
    // standard
    0xFFC00000, 0xFFFF0000, 0xFFFFC000, 0xFFFFFF00, 0xFF92D050, 0xFF00B050, 0xFF00B0F0, 0xFF0070C0,
    0xFF002060, 0xFF7030A0,
    // extra
    0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFF8A0000, 0xFFE1C715, 0xFFFA9191};

// Laying out here gives the hit rectangles valid values before a window exists.
CColorSelectDlg::CColorSelectDlg(CWnd* pOwner) : CDialogEx(kTemplate, pOwner), m_pOwner(pOwner)
{
    Layout();
}

// Row 3 and column 5 give 0x00050003. Each index is cut to 16 bits, so the unset value -1 travels
// as 0xFFFF and the receiver must read the word as signed to get -1 back.
LPARAM CColorSelectDlg::PackCell(int row, int col)
{
    return static_cast<LPARAM>((static_cast<DWORD>(row) & 0xFFFF) |
                               ((static_cast<DWORD>(col) & 0xFFFF) << 16));
}

int CColorSelectDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // OnInitDialog sizes the window from m_nWidth and m_nHeight, so the metrics must be scaled by
    // then.
    ScaleMetrics();
    return CDialogEx::OnCreate(lpCreateStruct);
}

// The members are scaled in place, so this must run once per object: at a factor of 1.5 a swatch
// of 20 becomes 30, and a second call would make it 45.
void CColorSelectDlg::ScaleMetrics()
{
    m_nWidth = ScaleX(m_nWidth);
    m_nGapX = ScaleX(m_nGapX);
    m_nLeftMargin = ScaleX(m_nLeftMargin);
    m_nSwatchWidth = ScaleX(m_nSwatchWidth);
    m_nCornerRadius = ScaleX(m_nCornerRadius);
    // A small scale factor could round the outline down to nothing, hence the floor of one pixel.
    m_nFrameWidth = std::max(ScaleX(m_nFrameWidth), 1);
    m_nHeight = ScaleY(m_nHeight);
    m_nGapY = ScaleY(m_nGapY);
    m_nTopMargin = ScaleY(m_nTopMargin);
    m_nSwatchHeight = ScaleY(m_nSwatchHeight);
    Layout();
}

BOOL CColorSelectDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    MoveWindow(0, 0, m_nWidth, m_nHeight, FALSE);
    textColour = kTextColour;
    // Unit 1 means pixels, so the height, already scaled here, is taken as it is.
    SetFont(g_strUiFontFace, ScaleMean(kFontHeight), FW_NORMAL, 1);
    return TRUE;
}

// ---- layout ------------------------------------------------------------------------------

CRect CColorSelectDlg::RowHitRect(CPoint origin, int count) const
{
    // The rectangle spans the gaps between swatches too: ten swatches give 10 * 20 + 9 * 5 = 245
    // pixels at the default metrics. A point inside it may therefore still miss every swatch.
    return CRect(origin.x, origin.y, origin.x + count * m_nSwatchWidth + (count - 1) * m_nGapX,
                 origin.y + m_nSwatchHeight);
}

// Works from top to bottom, each group starting from the one above, so the order of the steps
// matters. At scale 1 with the default metrics the first title covers 8 to 33, the theme row
// starts at 35, the tints at 60, the second title at 165, the standard row at 192, the third title
// at 217 and the extra row at 244, ending at 264 within a height of 275.
void CColorSelectDlg::Layout()
{
    const int titleLeft = ScaleX(kTitleLeft);
    // A title may run across the picker ("Standard colors" was cut at 1280).
    const int titleRight = std::max(ScaleX(kTitleRight), m_nWidth - titleLeft);
    const int titleHeight = ScaleY(kTitleHeight);
    const int titleGap = ScaleY(kTitleGap);
    const int groupGap = ScaleY(kGroupGap);

    m_rcTitles[0] = CRect(titleLeft, m_nTopMargin, titleRight, m_nTopMargin + titleHeight);
    m_ptOrigin[kThemeRow] = CPoint(m_nLeftMargin, m_rcTitles[0].bottom + titleGap);
    m_rcHit[kThemeRow] = RowHitRect(m_ptOrigin[kThemeRow], kThemeCount);

    m_ptOrigin[kTintGrid] = CPoint(m_nLeftMargin, m_ptOrigin[kThemeRow].y + groupGap + m_nSwatchHeight);
    m_rcHit[kTintGrid] = RowHitRect(m_ptOrigin[kTintGrid], kTintColumns);
    // RowHitRect measures a single row, so the bottom is moved down to take in the whole grid: 5 *
    // 20 + 4 * 0 = 100 pixels by default.
    m_rcHit[kTintGrid].bottom =
        m_ptOrigin[kTintGrid].y + kTintRows * m_nSwatchHeight + kTintRowsGaps * m_nGapY;

    const int standardTitleTop = m_rcHit[kTintGrid].bottom + groupGap;
    m_rcTitles[1] = CRect(titleLeft, standardTitleTop, titleRight, standardTitleTop + titleHeight);
    m_ptOrigin[kStandardRow] = CPoint(m_nLeftMargin, m_rcTitles[1].bottom + titleGap);
    m_rcHit[kStandardRow] = RowHitRect(m_ptOrigin[kStandardRow], kStandardCount);

    const int extraTitleTop = m_ptOrigin[kStandardRow].y + groupGap + m_nSwatchHeight;
    m_rcTitles[2] = CRect(titleLeft, extraTitleTop, titleRight, extraTitleTop + titleHeight);
    m_ptOrigin[kExtraRow] = CPoint(m_nLeftMargin, m_rcTitles[2].bottom + titleGap);
    m_rcHit[kExtraRow] = RowHitRect(m_ptOrigin[kExtraRow], kExtraCount);
}

// Counts the swatches in one row of the group, so the tint grid answers with its columns. Any
// value not listed is treated as the extra row.
int CColorSelectDlg::SwatchCount(int group) const
{
    switch (group) {
    case kThemeRow:
        return kThemeCount;
    case kTintGrid:
        return kTintColumns;
    case kStandardRow:
        return kStandardCount;
    default:
        return kExtraCount;
    }
}

// The row matters for the tint grid alone. The indices are not checked, so they must come from
// loops bounded by SwatchCount and kTintRows, as in ColourAt.
ARGB CColorSelectDlg::SwatchColour(int group, int row, int column) const
{
    switch (group) {
    case kThemeRow:
        return kFurther[column];
    case kTintGrid:
        return kTints[row][column];
    case kStandardRow:
        return kFurther[kThemeCount + column];
    default:
        return kFurther[kThemeCount + kStandardCount + column];
    }
}

int CColorSelectDlg::GroupAt(CPoint point) const
{
    for (int group = 0; group < kGroupCount; ++group) {
        if (m_rcHit[group].PtInRect(point)) {
            return group;
        }
    }
    return -1;
}

// Repeats the positions used for drawing and tests each swatch. By default x = 32 in the theme row
// falls in column 1, which covers 30 to 49, while x = 27 lies in a gap and gives 0. No swatch has
// the value 0, since the table entries carry alpha 0xFF.
ARGB CColorSelectDlg::ColourAt(int group, CPoint point) const
{
    if (group < 0 || group >= kGroupCount) {
        return 0;
    }
    const int rows = group == kTintGrid ? kTintRows : 1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < SwatchCount(group); ++column) {
            const int x = m_ptOrigin[group].x + column * (m_nSwatchWidth + m_nGapX);
            const int y = m_ptOrigin[group].y + row * (m_nSwatchHeight + m_nGapY);
            if (CRect(x, y, x + m_nSwatchWidth, y + m_nSwatchHeight).PtInRect(point)) {
                return SwatchColour(group, row, column);
            }
        }
    }
    return 0;
}

// ---- drawing -----------------------------------------------------------------------------

BOOL CColorSelectDlg::OnEraseBkgnd(CDC*)
{
    // Reporting the background as erased stops Windows from clearing it first, which would
    // flicker; OnPaint fills the whole client area itself.
    return TRUE;
}

void CColorSelectDlg::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // The corners outside the rounded frame are painted white: the picker opens over white
    // grids, and starting from what the window showed would carry pixels from wherever it
    // stood before.
    KitCanvas canvas(&paint, client, false);
    canvas.dc().FillSolidRect(&client, ArgbToColorRef(kFrameFill));
    Draw(canvas.dc(), client);
    canvas.CopyTo(&paint);
}

void CColorSelectDlg::Draw(CDC& dc, const CRect& client)
{
    // The metrics are public and may have changed since the last paint; this moves swatches and
    // hit rectangles together.
    Layout();
    const float radius = static_cast<float>(m_nCornerRadius);
    // Taking off the line width leaves room for the outline at the right and bottom edges: 255
    // pixels with a line of 1 is drawn 254 wide.
    DrawRoundRect(&dc, 0, 0, static_cast<float>(client.Width() - m_nFrameWidth),
                  static_cast<float>(client.Height() - m_nFrameWidth), radius, radius, radius, radius, TRUE,
                  kFrameOutline, static_cast<float>(m_nFrameWidth), TRUE, kFrameFill);
    DrawTitle(dc, 0, kTitleThemeId);
    DrawRow(dc, kThemeRow, kFurther, kThemeCount);
    DrawTints(dc);
    DrawTitle(dc, 1, kTitleStandardId);
    DrawRow(dc, kStandardRow, kFurther + kThemeCount, kStandardCount);
    DrawTitle(dc, 2, kTitleOtherId);
    DrawRow(dc, kExtraRow, kFurther + kThemeCount + kStandardCount, kExtraCount);
}

void CColorSelectDlg::DrawTitle(CDC& dc, int index, int textId)
{
    const CLanguageInfo* language = CLanguageInfo::GetInstance();
    // Without a language object the title is empty and the swatches are still drawn.
    const CString title = language ? language->GetText(textId) : CString();
    DrawKitText(dc, title, m_rcTitles[index], font, textColour, kTextLeftLine);
}

// The colours must be the slice that SwatchColour uses for this group, or a click would send a
// different colour from the one painted.
void CColorSelectDlg::DrawRow(CDC& dc, int group, const ARGB* colours, int count)
{
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen outline(Color(kSwatchOutline), 1);
    for (int i = 0; i < count; ++i) {
        const int x = m_ptOrigin[group].x + i * (m_nSwatchWidth + m_nGapX);
        SolidBrush fill{Color(colours[i])};
        graphics.FillRectangle(&fill, x, m_ptOrigin[group].y, m_nSwatchWidth, m_nSwatchHeight);
        graphics.DrawRectangle(&outline, x, m_ptOrigin[group].y, m_nSwatchWidth, m_nSwatchHeight);
    }
}

void CColorSelectDlg::DrawTints(CDC& dc)
{
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    const CPoint origin = m_ptOrigin[kTintGrid];
    for (int column = 0; column < kTintColumns; ++column) {
        const int x = origin.x + column * (m_nSwatchWidth + m_nGapX);
        for (int row = 0; row < kTintRows; ++row) {
            SolidBrush fill{Color(kTints[row][column])};
            // One pixel taller than the swatch so that neighbouring tints leave no seam.
            graphics.FillRectangle(&fill, x, origin.y + row * (m_nSwatchHeight + m_nGapY), m_nSwatchWidth,
                                   m_nSwatchHeight + 1);
        }
        // The outline goes round the whole column, after its fills, which would otherwise cover
        // it. Its height has the same extra pixel as the last tint.
        Pen outline(Color(kSwatchOutline), 1);
        graphics.DrawRectangle(&outline, x, origin.y, m_nSwatchWidth,
                               kTintRows * m_nSwatchHeight + kTintRowsGaps * m_nGapY + 1);
    }
}

// ---- picking -----------------------------------------------------------------------------

void CColorSelectDlg::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int group = GroupAt(point);
    if (!m_pOwner || !m_pOwner->m_hWnd || group < 0) {
        CDialogEx::OnLButtonUp(nFlags, point);
        return;
    }
    // The owner gets a COLORREF, so the byte order is turned round: 0xFFC00000 becomes 0x000000C0.
    const COLORREF colour = ArgbToColorRef(ColourAt(group, point));
    // Posting returns before the owner handles the message, so the picker is hidden first. Colour
    // and cell travel by value, which leaves nothing to free.
    m_pOwner->PostMessage(kColourChosen, static_cast<WPARAM>(colour), PackCell(m_nRow, m_nCol));
    ShowWindow(SW_HIDE);
}

void CColorSelectDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialogEx::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // Hiding on a click elsewhere depends on OnKillFocus, which needs the picker to have had
        // the focus.
        SetFocus();
    }
}

void CColorSelectDlg::OnKillFocus(CWnd* pNewWnd)
{
    CDialogEx::OnKillFocus(pNewWnd);
    // Hiding the window after a pick can itself take the focus away; a picker already hidden is
    // left alone.
    if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
    }
}

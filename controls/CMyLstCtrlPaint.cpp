// The grid's painting: frame, header band, cells and scroll bars, each band built off screen and
// copied once.
#include "controls/CMyLstCtrl.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "platform/CBrush.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"

#include <algorithm>

using namespace Gdiplus;

namespace {
constexpr int kCaptionBand = 28;  // header rows the titles keep under a caption
constexpr int kGridLineSlack = 9; // no line under the last row this close to the bottom
// Titles keep this far from their column's edges, so that two neighbours never run together,
// and broken titles this far from the header's top and bottom.
constexpr int kTitleInset = 4;
constexpr int kTitleLeading = 3;
// Wide enough that no title breaks.
constexpr int kOneLineWidth = 100000;
constexpr int kEmptyLineSlack = 8;
constexpr int kEmptyTextMargin =
    16; // around the text an empty grid shows // no empty-row line this close to the bottom
constexpr int kCheckFrames = 4;
constexpr int kReadOnlyFrames = 2; // frames 2 and 3 are the read-only pair
constexpr COLORREF kListBarLine = 0xC5C5C5;
constexpr COLORREF kListThumbLine = 0xA4A4A4;
constexpr ARGB kBarArrow = 0xFF808080;
constexpr int kArrowLong = 9; // square-style bar arrows: 9 across, 7 deep
constexpr int kArrowShort = 7;
const CRect kCaptionRect(6, 5, 140, 22);

Point ToPoint(const POINT& point)
{
    return Point(point.x, point.y);
}

// The narrowest a title may be set: its widest word. A short title without spaces, as a
// Chinese one such as "序号" or "管名称" is, counts as one word: broken between its characters
// it would read as two. Longer ones may break between any two characters.
int TitleWordWidth(CFont& font, const CString& title)
{
    constexpr int kShortTitle = 3;
    if (title.GetLength() <= kShortTitle && title.Find(u' ') < 0) {
        return KitTextWidth(font, title);
    }
    return WidestWord(font, title);
}
} // namespace

// TRUE tells Windows the background is dealt with. OnPaint covers the window itself, and a
// separate erase would flicker.
BOOL CMyLstCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMyLstCtrl::OnPaint()
{
    CPaintDC paint(this);
    // Owners set the header height and the border directly, often once the grid has its size.
    if (m_rcHeader.top != m_nBorderWidth || m_rcCells.top != m_nHeaderHeight) {
        // CalcLayout puts the header's top at the border width and the cells' top at the header
        // height, so a difference in either shows that the layout is out of date.
        Relayout();
    }
    const CRect client(0, 0, m_nClientWidth, m_nClientHeight);
    if (m_bLayeredFrame) {
        KitCanvas layer(&paint, client, true);
        PaintFrame(layer.dc());
        KitCanvas picture(&paint, client, false);
        // The picture starts as pure m_crTransparent, so whatever nothing is painted on stays
        // see-through. Content in exactly that colour would show the frame's fill instead.
        picture.dc().FillSolidRect(&client, m_crTransparent);
        PaintHeader(picture.dc());
        DrawCells(&picture.dc());
        PaintScrollBar(picture.dc(), m_hBar);
        PaintScrollBar(picture.dc(), m_vBar);
        // The frame's outline and corners go over the picture, then the picture over the frame.
        picture.dc().TransparentBlt(0, 0, client.Width(), client.Height(), &layer.dc(), 0, 0, client.Width(),
                                    client.Height(), ArgbToColorRef(m_argbRoundedFill));
        // The first copy has put every frame pixel that differs from the rounded fill onto the
        // picture. This one lays the picture on the frame, leaving the frame's fill where the
        // picture is still transparent. Swapping the two would let square content cover the
        // rounded corners.
        layer.dc().TransparentBlt(0, 0, client.Width(), client.Height(), &picture.dc(), 0, 0, client.Width(),
                                  client.Height(), m_crTransparent);
        layer.CopyTo(&paint);
        return;
    }
    // In the rounded look the corners keep what lies beneath the grid.
    KitCanvas picture(&paint, client, m_bRoundedLook != 0);
    // The frame goes first because it fills the whole area. Header and cells are laid on it, and
    // the bars come last.
    PaintFrame(picture.dc());
    PaintHeader(picture.dc());
    DrawCells(&picture.dc());
    PaintScrollBar(picture.dc(), m_hBar);
    PaintScrollBar(picture.dc(), m_vBar);
    picture.CopyTo(&paint);
}

void CMyLstCtrl::PaintFrame(CDC& dc)
{
    const int b = m_nBorderWidth;
    const float radius = static_cast<float>(m_nCornerRadius);
    if (m_bLayeredFrame || m_bRoundedLook) {
        // In the rounded look without layers the frame ends one border beyond the cells, exactly
        // where a visible bar begins, so the bars stand outside it. The layered frame goes round
        // the bars too.
        const int right = m_bLayeredFrame ? m_rcFrame.right : m_rcCells.right + b;
        const int bottom = m_bLayeredFrame ? m_rcFrame.bottom : m_rcCells.bottom + b;
        DrawRoundRect(&dc, 0, 0, static_cast<float>(right - b), static_cast<float>(bottom - b), radius,
                      radius, radius, radius, TRUE, m_argbFrameLine, static_cast<float>(b), TRUE,
                      m_argbRoundedFill);
        return;
    }
    if (m_bSquareFrame && b > 0) {
        CPen pen(PS_SOLID, b, ArgbToColorRef(m_argbFrameLine));
        CPen* oldPen = dc.SelectObject(&pen);
        // A hollow brush makes Rectangle draw only the outline; the inside is filled separately
        // below, within the border.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(&m_rcFrame);
        // The pen is local and cannot be deleted while selected, so the old one goes back before
        // it is destroyed.
        dc.SelectObject(oldPen);
    }
    CRect inside(m_rcFrame);
    inside.DeflateRect(b, b);
    dc.FillSolidRect(&inside, ArgbToColorRef(m_argbFrameFill));
}

// srcX and srcY say how much of the image is scrolled away and must be skipped. In the rounded
// look the image itself is altered before the copy, so it is good for one copy only.
void CMyLstCtrl::CopyKeyed(CDC& dc, CDC& image, const CRect& target, int srcX, int srcY)
{
    if (target.Width() <= 0 || target.Height() <= 0) {
        return;
    }
    if (m_bRoundedLook && !m_bLayeredFrame) {
        // The rounded frame's outline and corners are kept over the band.
        image.TransparentBlt(srcX, srcY, target.Width(), target.Height(), &dc, target.left, target.top,
                             target.Width(), target.Height(), ArgbToColorRef(m_argbRoundedFill));
    }
    dc.BitBlt(target.left, target.top, target.Width(), target.Height(), &image, srcX, srcY, SRCCOPY);
}

// ---- header ------------------------------------------------------------------------------

void CMyLstCtrl::PaintHeader(CDC& dc)
{
    // A first column of -1 means no columns, and an image without width or height could not be
    // drawn on.
    if (m_nFirstCol < 0 || m_nVisibleWidth <= 0 || m_nHeaderHeight <= 0) {
        return;
    }
    const int width = m_nVisibleWidth;
    const int height = m_nHeaderHeight;
    const CRect band(0, 0, width, height);
    // The image is as wide as the visible columns in full, including parts scrolled off at either
    // side. Columns are drawn at their GetColumnX, and only the copy at the end knows the scroll
    // offset.
    KitCanvas canvas(&dc, band, false);
    CDC& image = canvas.dc();
    if (m_bGradientHeader) {
        Graphics graphics(image.GetSafeHdc());
        LinearGradientBrush gradient(RectF(0, 0, static_cast<REAL>(width), static_cast<REAL>(height)),
                                     Color(m_argbGradientTop), Color(m_argbGradientBottom),
                                     LinearGradientModeVertical);
        graphics.FillRectangle(&gradient, 0, 0, width, height);
    } else {
        image.FillSolidRect(&band, ArgbToColorRef(m_argbHeaderFill));
    }
    int titleTop = 0;
    if (!m_strCaption.IsEmpty()) {
        DrawKitText(image, m_strCaption, kCaptionRect, m_fontCaption, m_crHeaderText, kTextLeftLine);
        // The caption keeps the top and the titles move to the lowest 28 rows: in a header of 60
        // they begin at row 32. Without a caption they use the full height.
        titleTop = height - kCaptionBand;
    }
    for (int col = m_nFirstCol; col <= m_nLastCol; ++col) {
        const tagColumnInfo* column = GetColumn(col);
        const int left = GetColumnX(col);
        const CRect cell(left, titleTop, left + column->nWidth, height);
        image.FillSolidRect(&cell, column->bHighlight ? column->crHighlight : column->crHeader);
        if (m_bWrapTitles) {
            CRect text(cell);
            text.DeflateRect(kTitleInset, 0);
            DrawWrappedKitText(image, column->title, text, m_fontTitle, m_crHeaderText, column->nFormat);
        } else {
            DrawKitText(image, column->title, cell, m_fontTitle, m_crHeaderText, column->nFormat);
        }
    }
    CPen line(PS_SOLID, 2, m_crHeaderLine);
    CPen* oldPen = image.SelectObject(&line);
    image.MoveTo(1, height - 1);
    image.LineTo(width - 1, height - 1);
    image.SelectObject(oldPen);

    // Image rows match client rows, so the line under the titles is the header's last row.
    CRect target(m_rcHeader);
    // The copy stops where the columns stop. With columns 300 wide, an offset of 20 and the header
    // starting at 1, it ends at 281 even if the header is wider.
    target.right = std::min(target.right, target.left + width - m_nHOffset);
    CopyKeyed(dc, image, target, m_nHOffset, m_rcHeader.top);
}

// Gives the height PaintHeader leaves for titles, so that TitleFits judges by what is drawn. With
// a caption, a header of 60 leaves 28 and one of 20 leaves 20.
int CMyLstCtrl::TitleAreaHeight() const
{
    return m_strCaption.IsEmpty() ? m_nHeaderHeight : std::min(m_nHeaderHeight, kCaptionBand);
}

// Works in a fixed order: widths are raised to fit the longest words, the last column gives back
// any excess, and only then are heights measured, because the line breaks depend on the final
// widths. A fitWidth of 0 or less leaves out the second step.
void CMyLstCtrl::FitHeaderToTitles(int minimumHeight, int fitWidth)
{
    m_bWrapTitles = 1;
    const auto narrowest = [this](const tagColumnInfo& column) {
        return column.title.IsEmpty() ? 0 : TitleWordWidth(m_fontTitle, column.title) + 2 * kTitleInset;
    };
    for (int col = 0; col < m_nColumnCount; ++col) {
        tagColumnInfo* column = GetColumn(col);
        column->nWidth = std::max(column->nWidth, narrowest(*column));
    }
    tagColumnInfo* last = m_nColumnCount > 0 ? GetColumn(m_nColumnCount - 1) : nullptr;
    // Summed from the columns themselves, because m_nTotalWidth does not yet know the widths just
    // raised.
    const int excess = last != nullptr ? SumColumnWidths(0, m_nColumnCount - 1) - fitWidth : 0;
    if (fitWidth > 0 && excess > 0) {
        // The last column shrinks only as far as its title allows. At 100 wide with a narrowest
        // width of 60, an excess of 30 leaves 70, but an excess of 50 leaves 60 and the table
        // stays 10 too wide.
        last->nWidth = std::max(narrowest(*last), last->nWidth - excess);
    }
    int needed = minimumHeight;
    for (int col = 0; col < m_nColumnCount; ++col) {
        const tagColumnInfo* column = GetColumn(col);
        const int lines = static_cast<int>(
            MeasureWrappedText(m_fontTitle, column->title, column->nWidth - 2 * kTitleInset).cy);
        // The tallest title decides, with three pixels above and below: 32 pixels of text need a
        // header of 38. The header never falls below minimumHeight.
        needed = std::max(needed, lines + 2 * kTitleLeading);
    }
    m_nHeaderHeight = needed;
    Relayout();
    Redraw(TRUE);
}

// A missing column does not fit, while an empty title always does.
bool CMyLstCtrl::TitleFits(int col)
{
    const tagColumnInfo* column = GetColumn(col);
    if (!column) {
        return false;
    }
    const int width = column->nWidth - 2 * kTitleInset;
    if (column->title.IsEmpty()) {
        return true;
    }
    if (!m_bWrapTitles) {
        const CSize line = MeasureWrappedText(m_fontTitle, column->title, kOneLineWidth);
        return line.cx <= width && line.cy <= TitleAreaHeight();
    }
    const CSize block = MeasureWrappedText(m_fontTitle, column->title, width);
    // The height alone is not enough when titles wrap: a column narrower than its longest word can
    // still give a block that is low enough, so the word's width is tested as well.
    return TitleWordWidth(m_fontTitle, column->title) <= width && block.cy <= TitleAreaHeight();
}

// Uses the same measurements as TitleFits, so a column set to this width passes its width test.
// Text of 52 pixels needs 60 with the insets. An empty title or a missing column needs 0.
int CMyLstCtrl::NarrowestForTitle(int col)
{
    const tagColumnInfo* column = GetColumn(col);
    if (!column || column->title.IsEmpty()) {
        return 0;
    }
    const int text = m_bWrapTitles
                         ? TitleWordWidth(m_fontTitle, column->title)
                         : static_cast<int>(MeasureWrappedText(m_fontTitle, column->title, kOneLineWidth).cx);
    return text + 2 * kTitleInset;
}

// Covers the column's own list, the text shown in each cell and each cell's own list, so no entry
// is cut off whichever is chosen. It measures all rows, not just the visible ones, and its cost
// grows with the table.
int CMyLstCtrl::ComboColumnWidthNeeded(int col)
{
    const tagColumnInfo* column = GetColumn(col);
    if (!column) {
        return 0;
    }
    CFont& cellFont = *CellFont(*column);
    int widest = 0;
    const auto measure = [&](const CLinkList<CString>& items) {
        for (auto* node = items.head; node != nullptr; node = node->next) {
            widest = std::max(widest, KitTextWidth(cellFont, node->value));
        }
    };
    measure(column->items);
    for (int row = 0; row < m_nRowCount; ++row) {
        const tagCellInfo* cell = GetCell(row, col);
        if (cell != nullptr) {
            widest = std::max(widest, KitTextWidth(cellFont, cell->text));
            measure(cell->items);
        }
    }
    // As DrawComboCell lays it out: the inset before the text and the arrow's area after it.
    return widest + 2 + column->nTextLeftInset + column->nArrowAreaWidth;
}

// ---- cells -------------------------------------------------------------------------------

CFont* CMyLstCtrl::CellFont(const tagColumnInfo&)
{
    // The column makes no difference here: cells share the grid's font. Measuring and drawing both
    // ask this method, which keeps widths and painted text in step. The font still belongs to the
    // grid.
    return &font;
}

// One lock is enough, whether on the grid, the row, the column or the cell. A record that does not
// exist adds no lock, so out-of-range indexes are not reported as locked for that reason.
bool CMyLstCtrl::IsCellLocked(int row, int col) const
{
    const tagRowInfo* record = GetRowInfo(row);
    const tagColumnInfo* column = GetColumn(col);
    const tagCellInfo* cell = GetCell(row, col);
    return !m_bEditable || !m_bInPlaceEdit || (record && record->bReadOnly) ||
           (column && column->bReadOnly) || (cell && cell->bReadOnly);
}

// Checks what PaintCells takes for granted and reports why nothing was drawn. The stored column
// count must agree with the list, because columns are fetched by index and used without a null
// check.
int CMyLstCtrl::DrawCells(CDC* pDC)
{
    if (!pDC) {
        return kNoDeviceContext;
    }
    if (m_nColumnCount == 0) {
        return kNothingToDraw;
    }
    if (m_nColumnCount != m_lnkColumns.count) {
        return kCountMismatch;
    }
    PaintCells(*pDC);
    return kDone;
}

void CMyLstCtrl::PaintCells(CDC& dc)
{
    if (m_nFirstCol < 0 || m_nVisibleWidth <= 0 || CellAreaHeight() <= 0) {
        return;
    }
    const int width = m_nVisibleWidth;
    // The image holds the visible rows in full, or the whole cell area if they do not fill it, so
    // the space below the last row is painted too.
    const int height = std::max(m_nVisibleHeight, CellAreaHeight());
    const CRect all(0, 0, width, height);
    KitCanvas canvas(&dc, all, false);
    CDC& image = canvas.dc();
    image.FillSolidRect(&all, ArgbToColorRef(m_argbCellAreaFill));
    image.SetBkMode(TRANSPARENT);
    if (m_nRowCount == 0 && !m_strEmptyText.IsEmpty()) {
        // The text is centred in the part of the image that can be seen, not across columns that
        // run past the right edge.
        DrawEmptyText(image, std::min(width, CellAreaWidth()), height);
    } else if (m_bGridLines && (m_nRowCount == 0 || m_nVisibleHeight < CellAreaHeight())) {
        // The lines run from the top even when there are rows. The rows are painted over them
        // next, and only the lines below the last row remain.
        DrawEmptyRowLines(image, width, height);
    }
    // An empty grid has a first row of -1, and the test for row >= 0 keeps the loop from starting
    // there.
    for (int row = m_nFirstRow; row >= 0 && row <= m_nLastRow; ++row) {
        DrawRow(image, row, GetRowY(row));
    }
    if (m_bGridLines && m_nFirstRow >= 0) {
        // Comes after the rows, whose background fills would otherwise cover the lines.
        DrawGridLines(image, width);
    }

    CRect target(m_rcCells);
    target.right = std::min(target.right, target.left + width - m_nHOffset);
    // The image's lower edge moves up by the scrolled part of the first row. With 130 pixels of
    // rows, an offset of 12 and a cell area of 100, there are 118 left and the area's own bottom
    // decides.
    target.bottom = std::min(target.bottom, target.top + height - m_nVOffset);
    CopyKeyed(dc, image, target, m_nHOffset, m_nVOffset);
}

void CMyLstCtrl::DrawEmptyRowLines(CDC& dc, int width, int height)
{
    CPen pen(PS_SOLID, m_nGridLineWidth, m_crGridLine);
    CPen* oldPen = dc.SelectObject(&pen);
    const int area = CellAreaHeight();
    // Each line sits at the bottom of its row. For an area of 100, rows of 30 and a line of 1, the
    // lines fall at 29, 59, 89 and 119; the first three are drawn, and the last lies outside the
    // area.
    for (int k = 1; k <= m_nEmptyLineCount + 1; ++k) {
        const int y = k * m_nRowHeight - m_nGridLineWidth;
        if (area - y <= kEmptyLineSlack) {
            continue;
        }
        dc.MoveTo(0, y);
        dc.LineTo(width, y);
    }
    for (int col = m_nFirstCol; col < m_nLastCol; ++col) {
        const int x = GetColumnX(col) + GetColumn(col)->nWidth - m_nGridLineWidth;
        dc.MoveTo(x, 0);
        dc.LineTo(x, height);
    }
    dc.SelectObject(oldPen);
}

void CMyLstCtrl::DrawEmptyText(CDC& dc, int width, int height)
{
    // The text keeps to the upper half: in a height of 300 it gets rows 16 to 150. A grid too
    // small for the margins shows no text.
    CRect area(kEmptyTextMargin, kEmptyTextMargin, width - kEmptyTextMargin, height / 2);
    if (area.Width() <= 0 || area.Height() <= 0) {
        return;
    }
    DrawWrappedKitText(dc, m_strEmptyText, area, font, textColour, DT_CENTER);
}

// Gives image coordinates, without the scroll offsets. DrawRow and UpdateCellRects both use it, so
// the recorded rectangles agree with what is painted.
CRect CMyLstCtrl::CellRectInImage(int row, int col) const
{
    const int left = GetColumnX(col);
    int right = left + GetColumn(col)->nWidth;
    // With a vertical bar the last visible column gives up the bar's width, unless nothing would
    // be left of it: a column at 200 that is 80 wide, beside a bar of 12, yields 200 to 268.
    if (col == m_nLastCol && m_vBar.visible && right - m_vBar.width > left) {
        right -= m_vBar.width;
    }
    const int top = GetRowY(row);
    return CRect(left, top, right, top + GetRowInfo(row)->nHeight);
}

void CMyLstCtrl::DrawRow(CDC& dc, int row, int top)
{
    const tagRowInfo* record = GetRowInfo(row);
    if (!record) {
        return;
    }
    // The stripe follows the row's index in the table and not its place on screen, so a row keeps
    // its colour while scrolling.
    COLORREF fill = row % 2 ? m_crRow2 : m_crRow;
    if (record->bSelected && m_bHighlightSelection) {
        fill = m_crSelection;
    }
    // The fill covers the full width before any cell is drawn; unlocked cells add no background of
    // their own and show it through.
    dc.FillSolidRect(0, top, m_nVisibleWidth, record->nHeight, fill);
    for (int col = m_nFirstCol; col <= m_nLastCol; ++col) {
        DrawCell(dc, row, col, CellRectInImage(row, col));
    }
}

// Also records where the cell now lies in the window, so painting updates the cell's data as well
// as drawing it. A missing record skips the cell.
void CMyLstCtrl::DrawCell(CDC& dc, int row, int col, const CRect& rect)
{
    tagCellInfo* cell = GetCell(row, col);
    const tagColumnInfo* column = GetColumn(col);
    const tagRowInfo* record = GetRowInfo(row);
    if (!cell || !column || !record) {
        return;
    }
    const bool firstRow = row == m_nFirstRow;
    cell->rcScreen = ScreenRectOf(row, rect);

    // A selected row keeps its selection fill across locked cells: in a list nobody edits in
    // place every cell is locked, and the row Edit or Delete acts on must show.
    const bool selectionShown = record->bSelected && m_bHighlightSelection;
    if (IsCellLocked(row, col) && !selectionShown) {
        CRect back(rect);
        // One pixel is left free for the grid lines. The first visible row has no line above it
        // and is filled up to its top.
        back.DeflateRect(1, firstRow ? 0 : 1, 1, 1);
        dc.FillSolidRect(&back, cell->crReadOnlyBack);
    }
    // A read-only column alone keeps the normal check frames, although IsCellLocked counts it for
    // the background.
    const bool readOnlyFrames = !m_bEditable || !m_bInPlaceEdit || record->bReadOnly || cell->bReadOnly;
    // The order settles cells that are of several kinds. A selection mark comes first and shows
    // the row's selection, not the cell's own check state.
    if (column->bSelectionMark) {
        DrawCheckBox(dc, rect, record->bSelected ? 1 : 0);
    } else if (cell->bCheckCell || column->bCheckColumn) {
        // The state is the frame's number in the image: 0 and 1 for editable cells, and a checked
        // read-only cell gives 1 + 2 = 3.
        DrawCheckBox(dc, rect, (cell->bChecked ? 1 : 0) + (readOnlyFrames ? kReadOnlyFrames : 0));
    } else if (column->bColorColumn) {
        DrawSwatch(dc, *cell, rect);
    } else if (cell->bComboCell || column->bComboColumn) {
        DrawComboCell(dc, *column, *cell, rect);
    } else {
        const CRect text(rect.left + 2 + cell->nTextLeftInset, rect.top, rect.right - cell->nTextRightInset,
                         rect.bottom);
        const UINT format = cell->nFormat;
        // GDI centres vertically only with DT_SINGLELINE, so broken text that is to be centred
        // goes to the wrapping routine.
        if ((format & DT_WORDBREAK) && (format & DT_VCENTER) && !(format & DT_SINGLELINE)) {
            DrawWrappedKitText(dc, cell->text, text, *CellFont(*column), textColour, format);
        } else {
            DrawKitText(dc, cell->text, text, *CellFont(*column), textColour, format);
        }
    }
}

// The frames lie side by side in one image. In one of 64 by 16 each frame is 16 wide, and frame 3
// starts at 48. Without a loaded image nothing is drawn.
void CMyLstCtrl::DrawCheckBox(CDC& dc, const CRect& cell, int frame)
{
    Image* image = m_bSecondCheckImage ? m_checkImage2.get() : m_checkImage.get();
    if (!image) {
        return;
    }
    const int frameWidth = static_cast<int>(image->GetWidth()) / kCheckFrames;
    const int frameHeight = static_cast<int>(image->GetHeight());
    // A cell smaller than the frame would put it at a negative position near the image's edge; it
    // then starts at 0.
    const int x = std::max(cell.left + (cell.Width() - frameWidth) / 2, 0);
    const int y = std::max(cell.top + (cell.Height() - frameHeight) / 2, 0);
    Graphics graphics(dc.GetSafeHdc());
    graphics.DrawImage(image, Rect(x, y, frameWidth, frameHeight), frame * frameWidth, 0, frameWidth,
                       frameHeight, UnitPixel);
}

// Outline and fill have the same colour, so the swatch shows no border. Its place in the window is
// stored in the cell, which is why the cell is not const.
void CMyLstCtrl::DrawSwatch(CDC& dc, tagCellInfo& cell, const CRect& rect)
{
    const CRect swatch = SwatchRectOf(cell, rect);
    const int width = swatch.Width();
    const int height = swatch.Height();
    const int x = swatch.left;
    const int y = swatch.top;
    const float radius = static_cast<float>(cell.nSwatchRadius);
    const ARGB colour = ColorRefToArgb(cell.crColour);
    DrawRoundRect(&dc, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                  static_cast<float>(height), radius, radius, radius, radius, TRUE, colour, 1.0f, TRUE,
                  colour);
    cell.rcSwatch = ImageToClient(swatch);
}

// Undoes the shift made when the image is copied: with the cell area at 1 and an offset of 20,
// image x 50 appears at 31.
CRect CMyLstCtrl::ImageToClient(const CRect& rect) const
{
    CRect client(rect);
    client.OffsetRect(m_rcCells.left - m_nHOffset, m_rcCells.top - m_nVOffset);
    return client;
}

RECT CMyLstCtrl::ScreenRectOf(int row, const CRect& rect) const
{
    // Where the editors go: the cell inside its grid lines, in client coordinates.
    CRect client = ImageToClient(rect);
    // The first visible row has no line above it, so only the other rows give up their top pixel.
    if (row != m_nFirstRow) {
        ++client.top;
    }
    // A last column hanging over the right edge is cut there, so that an editor does not reach
    // over the vertical bar.
    client.right = std::min(client.right, m_rcCells.right);
    --client.bottom;
    return client;
}

// Shared by drawing and UpdateCellRects, so both place the swatch alike. A swatch width of 21 in a
// cell 60 wide starting at 100 gives 120 to 140.
CRect CMyLstCtrl::SwatchRectOf(const tagCellInfo& cell, const CRect& rect)
{
    const int width = cell.nSwatchWidth - 1;
    const int height = cell.nSwatchHeight - 1;
    const int x = rect.left + (rect.Width() - width) / 2;
    const int y = rect.top + (rect.Height() - height) / 2;
    return CRect(x, y, x + width, y + height);
}

// Brings the stored rectangles up to date without waiting for the next paint, for use after the
// view has moved. Cells outside the visible range keep their old values. The swatch rectangle is
// set whether or not the cell shows a colour.
void CMyLstCtrl::UpdateCellRects(int row, int col)
{
    tagCellInfo* cell = GetCell(row, col);
    if (!cell || row < m_nFirstRow || row > m_nLastRow || col < m_nFirstCol || col > m_nLastCol) {
        return;
    }
    const CRect rect = CellRectInImage(row, col);
    cell->rcScreen = ScreenRectOf(row, rect);
    cell->rcSwatch = ImageToClient(SwatchRectOf(*cell, rect));
}

void CMyLstCtrl::DrawComboCell(CDC& dc, const tagColumnInfo& column, const tagCellInfo& cell,
                               const CRect& rect)
{
    // Layout writes the triangle's points into the glyph, so it works on a copy and the column's
    // own arrow stays unchanged.
    tagArrowGlyph arrow = column.arrow;
    arrow.Layout(rect.right - 2 - column.nArrowAreaWidth, rect.top, rect.right - 2, rect.bottom);
    {
        // The inner block destroys the Graphics object before the text is drawn with GDI on the
        // same device context; the two should not be used on it at once.
        Graphics graphics(dc.GetSafeHdc());
        graphics.SetSmoothingMode(SmoothingModeAntiAlias);
        const Point points[3] = {ToPoint(arrow.down[0]), ToPoint(arrow.down[1]), ToPoint(arrow.down[2])};
        SolidBrush fill{Color(arrow.fillColour)};
        graphics.FillPolygon(&fill, points, 3);
    }
    const CRect text(rect.left + 2 + column.nTextLeftInset, rect.top, rect.right - column.nArrowAreaWidth,
                     rect.bottom);
    // Text inset and format come from the column here, where plain text cells use their own.
    DrawKitText(dc, cell.text, text, *CellFont(column), textColour, column.nFormat);
}

void CMyLstCtrl::DrawGridLines(CDC& dc, int width)
{
    CPen pen(PS_SOLID, m_nGridLineWidth, m_crGridLine);
    CPen* oldPen = dc.SelectObject(&pen);
    const int area = CellAreaHeight();
    for (int row = m_nFirstRow; row <= m_nLastRow; ++row) {
        const int bottom = GetRowY(row) + GetRowInfo(row)->nHeight;
        const bool lastRow = row == m_nLastRow;
        // The last row's line is left out when the rows end within 9 pixels of the bottom or
        // beyond it. In an area of 100, rows ending at 95 give 104 and no line; rows ending at 90
        // give 99 and the line is drawn.
        if (lastRow && m_nVisibleHeight - m_nVOffset + kGridLineSlack >= area) {
            continue;
        }
        const int y = bottom - m_nGridLineWidth;
        dc.MoveTo(0, y);
        dc.LineTo(width, y);
    }
    // No line follows the last visible column. The lines stop with the rows; below them
    // DrawEmptyRowLines has already drawn its own.
    for (int col = m_nFirstCol; col < m_nLastCol; ++col) {
        const int x = GetColumnX(col) + GetColumn(col)->nWidth - m_nGridLineWidth;
        dc.MoveTo(x, 0);
        dc.LineTo(x, m_nVisibleHeight);
    }
    dc.SelectObject(oldPen);
}

// ---- scroll bars -------------------------------------------------------------------------

void CMyLstCtrl::PaintScrollBar(CDC& dc, tagScrollBar& bar)
{
    if (!bar.visible) {
        return;
    }
    dc.FillSolidRect(&bar.rcBar, bar.backColour);
    const bool horizontal = bar.orientation == tagScrollBar::kHorizontal;
    Graphics graphics(dc.GetSafeHdc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    // The rounded look has a filled thumb and glyphs without frames; the square look below
    // outlines every part.
    if (m_bRoundedLook) {
        auto drawGlyph = [&](const POINT(&from)[3]) {
            const Point points[3] = {ToPoint(from[0]), ToPoint(from[1]), ToPoint(from[2])};
            if (bar.glyph1.chevron) {
                Pen pen(Color(bar.glyph1.lineColour), static_cast<REAL>(bar.glyph1.penWidth));
                graphics.DrawLines(&pen, points, 3);
            } else {
                SolidBrush fill{Color(bar.glyph1.fillColour)};
                graphics.FillPolygon(&fill, points, 3);
            }
        };
        if (bar.arrowLength > 0) {
            if (horizontal) {
                // Each Layout moves the glyph's points, and the horizontal bar uses one glyph for
                // both ends, so each end has to be drawn before the next Layout.
                bar.glyph1.Layout(bar.rcArrow1.left, bar.rcArrow1.top, bar.rcArrow1.right,
                                  bar.rcArrow1.bottom);
                drawGlyph(bar.glyph1.left);
                bar.glyph1.Layout(bar.rcArrow2.left, bar.rcArrow2.top, bar.rcArrow2.right,
                                  bar.rcArrow2.bottom);
                drawGlyph(bar.glyph1.right);
            } else {
                bar.glyph1.Layout(bar.rcArrow2.left, bar.rcArrow2.top, bar.rcArrow2.right,
                                  bar.rcArrow2.bottom);
                drawGlyph(bar.glyph1.down);
                // The upper arrow takes its shape from the second glyph, but drawGlyph reads style
                // and colours from the first, so both ends look alike.
                bar.glyph2.Layout(bar.rcArrow1.left, bar.rcArrow1.top, bar.rcArrow1.right,
                                  bar.rcArrow1.bottom);
                drawGlyph(bar.glyph2.up);
            }
        }
        SolidBrush thumb{Color(bar.thumbColour)};
        graphics.FillRectangle(&thumb, bar.rcThumb.left, bar.rcThumb.top,
                               bar.rcThumb.right - bar.rcThumb.left, bar.rcThumb.bottom - bar.rcThumb.top);
        return;
    }
    CBrush frame(kListBarLine);
    dc.FrameRect(&bar.rcBar, &frame);
    const int b = m_nBorderWidth;
    CRect first(bar.rcArrow1);
    CRect second(bar.rcArrow2);
    // The arrow boxes grow by the border width on each side before they are framed; the triangles
    // are then centred in the enlarged boxes.
    first.InflateRect(b, b);
    second.InflateRect(b, b);
    if (bar.arrowLength > 0) {
        dc.FrameRect(&first, &frame);
        dc.FrameRect(&second, &frame);
        SolidBrush fill{Color(kBarArrow)};
        const CPoint c1 = first.CenterPoint();
        const CPoint c2 = second.CenterPoint();
        // Half lengths of 4 and 3 on either side of the centre pixel make up the full 9 and 7.
        const int l = kArrowLong / 2;
        const int d = kArrowShort / 2;
        if (horizontal) {
            const Point left[3] = {Point(c1.x - d, c1.y), Point(c1.x + d, c1.y - l),
                                   Point(c1.x + d, c1.y + l)};
            const Point right[3] = {Point(c2.x + d, c2.y), Point(c2.x - d, c2.y - l),
                                    Point(c2.x - d, c2.y + l)};
            graphics.FillPolygon(&fill, left, 3);
            graphics.FillPolygon(&fill, right, 3);
        } else {
            const Point up[3] = {Point(c1.x, c1.y - d), Point(c1.x - l, c1.y + d), Point(c1.x + l, c1.y + d)};
            const Point down[3] = {Point(c2.x, c2.y + d), Point(c2.x - l, c2.y - d),
                                   Point(c2.x + l, c2.y - d)};
            graphics.FillPolygon(&fill, up, 3);
            graphics.FillPolygon(&fill, down, 3);
        }
    }
    CPen pen(PS_SOLID, 1, kListThumbLine);
    CPen* oldPen = dc.SelectObject(&pen);
    // The hollow brush leaves the thumb as an outline with the bar's background showing through.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(bar.rcThumb.left, bar.rcThumb.top + 1, bar.rcThumb.right, bar.rcThumb.bottom + 1);
    dc.SelectObject(oldPen);
}

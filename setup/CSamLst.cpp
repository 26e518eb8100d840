/*
 * Writes the sample table's cells and picks their font, with a separate format, insets and font
 * for columns flagged bDensityFont.
 */
#include "setup/CSamLst.h"

#include "controls/ScreenScale.h"

namespace {

constexpr int kDensityInset = 6;

} // namespace

int CSamLst::SetSampleCellText(const CString& text, int row, int col)
{
    const tagColumnInfo* column = GetColumn(col);
    tagCellInfo* cell = GetCell(row, col);
    // A missing column or cell only skips the styling; SetCellText still runs and supplies the
    // result.
    if (column != nullptr && cell != nullptr && column->bDensityFont) {
        cell->nFormat = kDensityFormat;
        cell->nTextLeftInset = ScaleX(kDensityInset);
        cell->nTextRightInset = ScaleX(kDensityInset);
    }
    return SetCellText(text, row, col, FALSE);
}

CFont* CSamLst::CellFont(const tagColumnInfo& column)
{
    CFtSetDensity& density = *this;
    return column.bDensityFont ? &density.font : CMyLstCtrl::CellFont(column);
}

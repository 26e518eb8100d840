#pragma once

#include "controls/CFtSetDensity.h"
#include "controls/CMyLstCtrl.h"

// The sample table of the sample page: the grid, with a second font for the columns flagged
// bDensityFont (the known quantities, which may run over several lines).
class CSamLst : public CMyLstCtrl, public CFtSetDensity
{
public:
    using CMyLstCtrl::SetFont;

    // The text format of a density cell: wrapped, the lines centred in the cell both ways.
    static constexpr UINT kDensityFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS;

    // Writes a cell; a density column's cell also takes the density format and the cell insets.
    int SetSampleCellText(const CString& text, int row, int col);

protected:
    CFont* CellFont(const tagColumnInfo& column) override;
};

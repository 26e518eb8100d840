#pragma once

#include "controls/tagArrowGlyph.h"
#include "controls/tagNumLimit.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/Geometry.h"

// One cell of the grid. The grid fills the kind flags from the cell's column when the row is
// inserted; owners set the per-cell flags (check cell, read-only, list delete) directly.
struct tagCellInfo
{
    int nRow = -1; // carried for owners; the grid does not keep them current
    int nCol = -1;
    UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    int bTextEditable = 0;
    int bComboCell = 0;
    int bComboTyping = 0;
    int bListDeleteEnabled = 0; // the combo's list offers its delete command on this cell
    tagNumLimit numLimit = GridNumLimit();
    int bReadOnly = 0;
    RECT rcScreen{0, 0, 0, 0}; // client coordinates of the grid, written at every paint
    tagArrowGlyph arrow;
    CLinkList<CString> items;
    int bOwnItems = 0; // offer items instead of the column's
    int nTextLeftInset = 0;
    int nTextRightInset = 0;
    RECT rcSwatch{0, 0, 0, 0}; // client coordinates of the grid, written when the swatch is drawn
    CString text;
    int bChecked = 0;
    COLORREF crColour = 0;
    COLORREF crReadOnlyBack = 0xF7F7F7;
    int nSwatchWidth = 20;
    int nSwatchHeight = 20;
    int nSwatchRadius = 4;
    int bCheckCell = 0; // a check box even outside a check column
};

#pragma once

#include "controls/tagArrowGlyph.h"
#include "controls/tagNumFormat.h"
#include "controls/tagNumLimit.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"

// One column of the grid, and of the plate's column headers (the plate reads only the width and
// the highlight flag, which marks a column that holds a selected well).
struct tagColumnInfo
{
    CString title;
    int bHighlight = 0;
    COLORREF crHighlight = 0xF9F4F1;
    COLORREF crHeader = 0xF9F4F1;
    int nWidth = 60;
    UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    UINT nFormat2 = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    int bCheckColumn = 0;
    int bColorColumn = 0;
    int bColorEditable = 0;
    int bComboColumn = 0;
    int bComboTyping = 0;
    int bNotifyChange = 0;
    tagNumLimit numLimit = GridNumLimit();
    tagArrowGlyph arrow;
    CLinkList<CString> items;
    int nTextLeftInset = 6;
    int nArrowAreaWidth = 28;
    int bTextEditable = 0;
    int bReadOnly = 0;
    tagNumFormat numFormat;
    // Used by the tables of the later screens: the cells show the row's selection as a check
    // mark, and draw with the table's density font (CellFont).
    int bSelectionMark = 0;
    int bDensityFont = 0;
};

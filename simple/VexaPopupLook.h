#pragma once

#include "analysis/CParamPopupDlg.h"

class CMyLstCtrl;

// The simplified workflow's popups: the shared popup frame with a 20-round panel, a 1-pixel
// grey outline and a plain teal title bar; fonts of 30 (dialog) and 26 (buttons, grids) design
// units, 27 for English grid texts.
CParamPopupDlg::tagFrame VexaPopupFrame(int width, int height, int titleHeight, int titleTextId);
// A popup grid's fonts: caption weight 500, header and cells 400; header and row heights in
// design units.
void StyleVexaPopupGrid(CMyLstCtrl& grid, int headerHeight, int rowHeight);

inline constexpr int kVexaPopupFontSize = 30;
inline constexpr int kVexaButtonFontSize = 26;

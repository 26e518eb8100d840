#include "simple/VexaPopupLook.h"

#include "controls/CMyLstCtrl.h"
#include "controls/ScreenScale.h"

namespace {

constexpr ARGB kTitleTeal = 0xFF06919D;
constexpr int kGridFontSize = 26;
constexpr int kGridFontSizeEnglish = 27;

} // namespace

CParamPopupDlg::tagFrame VexaPopupFrame(int width, int height, int titleHeight, int titleTextId)
{
    CParamPopupDlg::tagFrame frame;
    frame.nWidth = width;
    frame.nHeight = height;
    frame.nTitleHeight = titleHeight;
    frame.nCornerRadius = 20;
    frame.nBorderWidth = 1;
    frame.nTitleTextId = titleTextId;
    frame.argbTitleBorder = kTitleTeal;
    // No wider than the panel's: the popups open over each other at the same width, and a
    // wider outline would show as a teal edge beside the panel on top.
    frame.nTitleBorderWidth = 1;
    return frame;
}

void StyleVexaPopupGrid(CMyLstCtrl& grid, int headerHeight, int rowHeight)
{
    const int size = ScaleMean(IsEnglishInterface() ? kGridFontSizeEnglish : kGridFontSize);
    grid.SetTitleFont(g_strUiFontFace, size, 500, 1);
    grid.SetHeaderFont(g_strUiFontFace, size, FW_NORMAL, 1);
    grid.SetEditFont(g_strUiFontFace, size, FW_NORMAL, 1);
    grid.SetFont(g_strUiFontFace, size, FW_NORMAL, 1);
    grid.textColour = CParamPopupDlg::kTextColour;
    grid.m_nHeaderHeight = ScaleY(headerHeight);
    grid.m_nRowHeight = ScaleY(rowHeight);
    grid.m_bRoundedLook = 0;
    grid.SetSingleSelect();
}

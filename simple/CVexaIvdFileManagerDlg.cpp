/*
 * Extends the tab strip with a plus box behind the last tab, which opens a new experiment when
 * clicked, and with a logo and caption on the right. The box depends on the number and current
 * width of the tabs, so both layout overrides let the base class finish and then place the box
 * again. OnPaint draws into a canvas and copies only the recorded paint areas.
 */
#include "simple/CVexaIvdFileManagerDlg.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "platform/CPaintDC.h"
#include "shell/StandInScreens.h"

namespace {
constexpr COLORREF kPlusColour = 0x9D9106;
constexpr int kVexaIvdFileManagerRightMargin = 290;
} // namespace

CVexaIvdFileManagerDlg::CVexaIvdFileManagerDlg(CWorkDlg* owner) : CFileManageDlg(owner)
{
    m_nRightMargin = kVexaIvdFileManagerRightMargin;
}

// Scaled before the base class call, so a layout started from there already uses pixel sizes.
int CVexaIvdFileManagerDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    m_nBoxSize = ScaleX(m_nBoxSize);
    m_nBoxGap = ScaleX(m_nBoxGap);
    return CFileManageDlg::OnCreate(lpCreateStruct);
}

// With a start of 10, three tabs of 100 and a gap of 5, the box starts at 315; in a strip 40 high,
// a box of 16 starts at 12.
void CVexaIvdFileManagerDlg::PlacePlusBox()
{
    const int left = m_nXStart + m_tabs.GetCount() * m_nCurTabWidth + m_nBoxGap;
    const int top = (m_nTabHeight - m_nBoxSize) / 2;
    m_rcPlusBox = CRect(CPoint(left, top), CSize(m_nBoxSize, m_nBoxSize));
}

void CVexaIvdFileManagerDlg::LayoutTabs()
{
    CFileManageDlg::LayoutTabs();
    PlacePlusBox();
}

void CVexaIvdFileManagerDlg::RelayoutTabs(int first)
{
    CFileManageDlg::RelayoutTabs(first);
    PlacePlusBox();
}

int CVexaIvdFileManagerDlg::AddPage(CExperimentData* document, CString caption)
{
    const int result = CFileManageDlg::AddPage(document, caption);
    Invalidate();
    return result;
}

int CVexaIvdFileManagerDlg::ClosePage(int pageId)
{
    const int result = CFileManageDlg::ClosePage(pageId);
    Invalidate();
    return result;
}

void CVexaIvdFileManagerDlg::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base class gets the click as well, whether or not it hit the box.
    if (m_rcPlusBox.PtInRect(point)) {
        NewExperimentPage(this);
    }
    CFileManageDlg::OnLButtonDown(nFlags, point);
}

CRect CVexaIvdFileManagerDlg::VexaLogoRect() const
{
    CRect client;
    GetClientRect(&client);
    // Measured from the right edge with the margin the constructor sets. Unscaled in a strip 1000
    // wide, the logo starts at 1000 - 290 + 28 = 738 and ends at 814, where the caption area
    // begins.
    const int left = client.right - ScaleX(kVexaIvdFileManagerRightMargin) + ScaleX(16) + ScaleX(12);
    return CRect(CPoint(left, ScaleY(2)), CSize(ScaleX(76), ScaleY(40)));
}

void CVexaIvdFileManagerDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    const CRect logo = VexaLogoRect();
    DrawProgramPicture(dc, m_logo.get(), logo);
    const CRect caption(logo.right, 0, client.right, client.bottom);
    DrawKitText(dc, kProductCaption, caption, font, textColour, kTextCentredLine);
    if (!m_rcPlusBox.IsRectEmpty()) {
        const int bar = ScaleX(4);
        const CPoint centre = m_rcPlusBox.CenterPoint();
        // Adding the whole bar to the upper edge keeps the full thickness for odd values too: a
        // bar of 5 runs from centre - 2 to centre + 3.
        const CRect across(m_rcPlusBox.left, centre.y - bar / 2, m_rcPlusBox.right, centre.y - bar / 2 + bar);
        const CRect down(centre.x - bar / 2, m_rcPlusBox.top, centre.x - bar / 2 + bar, m_rcPlusBox.bottom);
        dc.FillSolidRect(&across, kPlusColour);
        dc.FillSolidRect(&down, kPlusColour);
    }
    CopyPaintRects(&paintDC, dc, m_paintRegions.paintRects, client);
}

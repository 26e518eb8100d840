/*
 * Shows a small card with three texts of a series and the coordinates of a point. Showing it takes
 * the mouse capture, and it hides itself once the pointer leaves or the focus goes elsewhere. The
 * drawing is done while the background is erased, from the values that series, xValue, yValue and
 * the decimals hold at that moment.
 */
#include "analysis/CFloatDlg.h"

#include "analysis/ChartMath.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "platform/CPaintDC.h"
#include "platform/WindowDefs.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFloatFontSize = 16;
constexpr COLORREF kFloatTextColour = 0x654539;
constexpr ARGB kFloatOutline = 0xFFE9E9E9;
constexpr ARGB kFill = 0xFFFFFFFF;
constexpr int kTextInset = 12;
// The four lines' vertical bands in design pixels: third text, name, second text, coordinates.
constexpr int kLineTops[] = {12, 42, 72, 102};
constexpr int kFloatLineHeight = 22;

} // namespace

CFloatDlg::CFloatDlg() : CDialogEx(kTemplate) {}

int CFloatDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // WM_CREATE comes before WM_INITDIALOG, so OnInitDialog already moves the window with the
    // scaled sizes.
    width = ScaleX(width);
    height = ScaleY(height);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CFloatDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CPoint origin(0, 0);
    if (CWnd* parent = GetParent()) {
        parent->ClientToScreen(&origin);
    }
    MoveWindow(origin.x, origin.y, width, height, FALSE);
    SetFont(g_strUiFontFace, ScaleMean(kFloatFontSize), FW_NORMAL, 1);
    CFontSet::textColour = kFloatTextColour;
    return TRUE;
}

CString CFloatDlg::CoordinateText() const
{
    CString format;
    CString text;
    if (series.bTimeAxis != 0) {
        format.Format(u"(%%s,%%.%dlf)", std::max(0, yDecimals));
        text.Format(format, FormatMillisecondsAsClock(xValue), yValue);
    } else {
        // The doubled percent signs survive the first Format, which builds the pattern for the
        // second: 1 and 2 decimals give "(%.1lf,%.2lf)", so 25 and 3.14159 read "(25.0,3.14)".
        // Negative decimals count as 0.
        format.Format(u"(%%.%dlf,%%.%dlf)", std::max(0, xDecimals), std::max(0, yDecimals));
        text.Format(format, xValue, yValue);
    }
    return text;
}

int CFloatDlg::DrawLines(CDC* pDC)
{
    if (pDC == nullptr) {
        return kNoDeviceContext;
    }
    CRect client;
    GetClientRect(&client);
    // The order must match the bands in kLineTops, which are picked by the same index.
    const CString lines[] = {series.strText3, series.strName, series.strText2, CoordinateText()};
    for (int i = 0; i < 4; ++i) {
        CRect band(ScaleX(kTextInset), ScaleY(kLineTops[i]), client.right - ScaleX(kTextInset),
                   ScaleY(kLineTops[i] + kFloatLineHeight));
        DrawKitText(*pDC, lines[i], band, font, CFontSet::textColour, kTextLeftLine | DT_END_ELLIPSIS);
    }
    return kDrawn;
}

BOOL CFloatDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, true);
    CDC& dc = canvas.dc();
    const auto inset = static_cast<float>(borderWidth + 2);
    DrawRoundRect(&dc, inset, inset, static_cast<float>(client.Width() - 2 * borderWidth - 2),
                  static_cast<float>(client.Height() - 2 * borderWidth - 2), static_cast<float>(cornerRadius),
                  static_cast<float>(cornerRadius), static_cast<float>(cornerRadius),
                  static_cast<float>(cornerRadius), TRUE, kFloatOutline, static_cast<float>(borderWidth),
                  TRUE, kFill);
    dc.SetBkMode(TRANSPARENT);
    DrawLines(&dc);
    canvas.CopyTo(pDC);
    return TRUE;
}

void CFloatDlg::OnPaint()
{
    // The CPaintDC constructor calls BeginPaint, which has the background erased when needed and
    // marks the area as painted; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
}

void CFloatDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialogEx::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // With the capture, moves outside the window still arrive, so OnMouseMove can notice that
        // the pointer has left.
        SetCapture();
    }
}

void CFloatDlg::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (!PtInRect(&client, point)) {
        Withdraw();
        return;
    }
    CDialogEx::OnMouseMove(nFlags, point);
}

void CFloatDlg::OnKillFocus(CWnd* pNewWnd)
{
    CDialogEx::OnKillFocus(pNewWnd);
    Withdraw();
}

void CFloatDlg::Withdraw()
{
    // The check keeps a capture held by another window from being released.
    if (GetCapture() == this) {
        ReleaseCapture();
    }
    ShowWindow(SW_HIDE);
}

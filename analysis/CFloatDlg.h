#pragma once

#include "analysis/tagCurveSeries.h"
#include "controls/CFontSet.h"
#include "platform/CDialog.h"

// The hover tip of a curve chart: a small rounded box next to the curve point under the mouse,
// with the point's well, channel, target and coordinates on four lines. The chart fills the
// fields and moves it; once shown it holds the mouse until the mouse leaves it.
class CFloatDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 130;
    static constexpr int kDrawn = 0;
    static constexpr int kNoDeviceContext = -1;

    CFloatDlg();
    ~CFloatDlg() override = default;

    // The four lines in the tip's font; -1 without a device context.
    virtual int DrawLines(CDC* pDC);
    // The fourth line: "(x,y)", or "(h:mm:ss,y)" for a series on a time axis.
    CString CoordinateText() const;

    BOOL OnInitDialog() override;

    int width = 136;
    int height = 136;
    double xValue = 0.0;
    double yValue = 0.0;
    int xPixel = 0;
    int yPixel = 0;
    tagCurveSeries series;
    int xDecimals = 0;
    int yDecimals = 2;
    int cornerRadius = 4;
    int borderWidth = 2;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    void Withdraw();
};

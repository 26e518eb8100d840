#pragma once

#include "controls/CFontSet.h"
#include "platform/CDialog.h"
#include "platform/CRect.h"
#include "platform/Colors.h"

// The grid's colour picker: a borderless pop-up with four groups of swatches. The owner sets the
// cell it serves (m_nRow, m_nCol), places and shows it; a click on a swatch posts the colour and
// the cell back (7057) and hides the picker, and losing the focus hides it without a word.
class CColorSelectDlg : public CDialogEx, public CFontSet
{
public:
    using CFontSet::SetFont;
    using CWnd::SetFont;

    // wParam the colour as 0x00BBGGRR, lParam the row in the low and the column in the high word.
    static constexpr UINT kColourChosen = WM_USER + 6033; // 7057
    static constexpr UINT kTemplate = 130;
    static constexpr int kTitleThemeId = 302;
    static constexpr int kTitleStandardId = 303;
    static constexpr int kTitleOtherId = 304;

    static constexpr int kTintRows = 5;
    static constexpr int kTintColumns = 10;
    static constexpr int kThemeCount = 10;
    static constexpr int kStandardCount = 10;
    static constexpr int kExtraCount = 6;
    static const ARGB kTints[kTintRows][kTintColumns];
    // Theme colours, then standard colours, then extra colours.
    static const ARGB kFurther[kThemeCount + kStandardCount + kExtraCount];

    // The swatch groups, in the order a click tests them.
    enum eGroup
    {
        kThemeRow = 0,
        kTintGrid = 1,
        kStandardRow = 2,
        kExtraRow = 3,
        kGroupCount = 4
    };

    explicit CColorSelectDlg(CWnd* pOwner = nullptr);

    // Lays the groups out at the current metrics (also done by every paint).
    void Layout();
    // The group whose hit rectangle holds the point, or -1.
    int GroupAt(CPoint point) const;
    // The colour of the swatch under the point in that group; 0 between swatches.
    ARGB ColourAt(int group, CPoint point) const;
    // 7057's lParam for a cell.
    static LPARAM PackCell(int row, int col);

    int m_nWidth = 255;
    int m_nHeight = 275;
    int m_nRow = -1;
    int m_nCol = -1;
    CWnd* m_pOwner = nullptr;
    CRect m_rcHit[kGroupCount];
    CPoint m_ptOrigin[kGroupCount];
    CRect m_rcTitles[3];

    int m_nCornerRadius = 8;
    int m_nFrameWidth = 1;
    int m_nGapX = 5;
    int m_nGapY = 0;
    int m_nLeftMargin = 5;
    int m_nTopMargin = 8;
    int m_nSwatchWidth = 20;
    int m_nSwatchHeight = 20;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    void ScaleMetrics();
    void Draw(CDC& dc, const CRect& client);
    void DrawRow(CDC& dc, int group, const ARGB* colours, int count);
    void DrawTints(CDC& dc);
    void DrawTitle(CDC& dc, int index, int textId);
    CRect RowHitRect(CPoint origin, int count) const;
    int SwatchCount(int group) const;
    ARGB SwatchColour(int group, int row, int column) const;
};

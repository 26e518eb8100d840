#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"
#include "platform/CRect.h"
#include "platform/Colors.h"

#include <initializer_list>

class CDC;
class CMyLstCtrl;
class CWnd;

// The frame the analysis parameter dialogs share: the dialog covers the work area, what lies
// beneath shows through darkened, and a panel with a teal title bar sits in the middle. Controls
// are placed in design pixels relative to the panel's corner.
class CParamPopupDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 130;
    // Design font size of the Save and Cancel buttons of the analysis dialogs.
    static constexpr int kButtonFontSize = 18;
    static constexpr COLORREF kTextColour = RGB(57, 69, 101);

    // Design size of the panel and its title bar; scaled when the window is created.
    struct tagFrame
    {
        int nWidth = 0;
        int nHeight = 0;
        int nTitleHeight = 52;
        int nCornerRadius = 10;
        int nBorderWidth = 1;
        int nTitleTextId = 0;
        ARGB argbTitleBorder = 0xFF035BC7;
        // The title bar's outline; one wider than the panel's reaches a pixel beyond the panel.
        int nTitleBorderWidth = 2;
    };

    explicit CParamPopupDlg(const tagFrame& frame);
    ~CParamPopupDlg() override = default;

    // Where the panel sits in the client area (centred).
    CRect PanelRect() const;

    tagFrame m_frame;
    int m_nPanelWidth = 0;
    int m_nPanelHeight = 0;
    int m_nTitleHeight = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Save runs OnSave; Cancel closes with IDCANCEL and stores nothing.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void OnSave() = 0;
    // Enter saves as the Save button does, so typed values are never dropped behind an OK.
    void OnOK() override { OnSave(); }

    // Covers the work area and sets the dialog's font; the first step of every OnInitDialog.
    void InitFrame(int fontSize, int englishFontSize);
    // Moves a child to design coordinates on the panel.
    void Place(CWnd& child, int x, int y, int width, int height);
    // The background is painted only around these children.
    void PaintAround(std::initializer_list<const CWnd*> children);
    // What a dialog draws on its panel besides the frame (captions, markers).
    virtual void DrawPanelExtras(CDC& dc, const CRect& panel);
    // Save and Cancel: created with their Chinese captions, styled, then given the language texts;
    // from then on OnCommand runs OnSave and closes with IDCANCEL for them.
    void CreateSaveCancel(CMyButton& save, UINT saveId, CMyButton& cancel, UINT cancelId,
                          int fontSize = kButtonFontSize);
    // A rectangle on the panel in design coordinates.
    CRect OnPanel(const CRect& panel, int left, int top, int right, int bottom) const;

private:
    KitSnapshot m_backdrop;
    UINT m_nSaveId = 0;
    UINT m_nCancelId = 0;
};

// Fonts of a parameter grid: titles at titleSize (English: titleSizeEnglish), caption bold at
// the same size, editors and cells at 16 (English 17); all times the font scale.
void StyleParamGrid(CMyLstCtrl& grid, int titleSize, int titleSizeEnglish);
// Whether the interface shows English texts.
bool IsEnglishInterface();

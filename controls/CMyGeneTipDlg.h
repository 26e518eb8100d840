#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"

// The program's own message box: covers the work area, dims what lies beneath and shows a card
// with a teal title bar, an icon for its kind, the text and one or two buttons.
// Kinds: 1 tip, 2 query, 3 warning, 5 save question (save, don't save, cancel: IDYES, IDNO,
// IDCANCEL); any other kind shows no icon and no button.
class CMyGeneTipDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kFirstButtonId = 10067;
    static constexpr UINT kSecondButtonId = 10068;
    static constexpr UINT kThirdButtonId = 10066;
    static constexpr int kKindSaveQuestion = 5;
    static constexpr UINT kTextId = 10069;
    static constexpr UINT kIconId = 11153;

    explicit CMyGeneTipDlg(CWnd* parent = nullptr);
    ~CMyGeneTipDlg() override = default;

    BOOL OnInitDialog() override;

    CMyButton firstButton{FALSE};
    CMyButton secondButton{FALSE};
    CMyButton thirdButton{FALSE};
    CMyStatic textLabel{FALSE};
    CMyStatic iconLabel{FALSE};
    CString text;
    int kind = 1;
    int result = IDCANCEL;
    int cardWidth = 480;
    int cardHeight = 420;
    int titleHeight = 60;
    int cornerRadius = 20;
    int outlineWidth = 1;
    int textFontSize = 20;
    UINT textFlags = 0x80014;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void FitText();
    CRect CardRect() const;

    KitSnapshot m_backdrop;
};

int ShowTip(CString text);
int ShowQuery(CString text);
int ShowWarning(CString text);
// Save, don't save or cancel: IDYES, IDNO or IDCANCEL.
int ShowSaveQuestion(CString text);
int ShowTipOfType(CWnd* parent, CString text, int kind);

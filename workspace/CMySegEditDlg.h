#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/CMyStatic.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"
#include "workspace/ProtocolRules.h"

// The segment dialog: a pop-up over the dimmed work area in which the user changes a segment's
// name and cycle count. Save checks the name, then the cycle count, and stays open with the
// user's entries on a refusal. A melt segment's cycle count is shown but cannot be changed.
class CMySegEditDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kSaveId = 10102;
    static constexpr UINT kCancelId = 10103;
    static constexpr UINT kNameId = 10104;
    static constexpr UINT kCyclesId = 10105;

    CMySegEditDlg(tagSegEditPara para, CWnd* parent);
    ~CMySegEditDlg() override = default;

    BOOL OnInitDialog() override;
    CString GetSegName() const { return m_strSegName; }
    int GetCycleNum() const { return m_nCycleNum; }

    CMyButton saveButton{FALSE};
    CMyButton cancelButton{FALSE};
    CMyNewEdit nameEdit;
    CMyNewEdit cycleEdit;
    CMyStatic nameLabel{FALSE};
    CMyStatic cycleLabel{FALSE};

    int borderWidth = 1;
    int cornerRadius = 10;
    int panelWidth = 330;
    int panelHeight = 256;
    int titleHeight = 50;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void OnSave();

    CString m_strSegName;
    int m_nCycleNum = 0;
    int m_bMelt = 0;
    KitSnapshot m_backdrop;
};

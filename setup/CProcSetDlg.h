#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyInsertBt.h"
#include "platform/CDialog.h"
#include "workspace/CMySegDlg.h"

// The plate and protocol setup page of an experiment window. So far it holds the protocol:
// the protocol view in its panel with the buttons that insert, edit and delete segments and
// steps. The experiment window reads the protocol from the view (GetProtocolView).
class CProcSetDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kInsertSegmentId = 11157;
    static constexpr UINT kInsertStepId = 11158;
    static constexpr UINT kEditStepId = 11159;
    static constexpr UINT kEditSegmentId = 11160;
    static constexpr UINT kDeleteId = 11161;
    static constexpr UINT kSegmentBeforeId = 11163;
    static constexpr UINT kSegmentAfterId = 11164;
    static constexpr UINT kSegmentAppendId = 11165;
    static constexpr UINT kStepBeforeId = 11166;
    static constexpr UINT kStepAfterId = 11167;
    static constexpr UINT kStepAppendId = 11168;

    CProcSetDlg();

    BOOL OnInitDialog() override;
    int SetEditMode(int newMode) override;
    int RefreshLanguage();
    CMySegDlg& GetProtocolView() { return m_segDlg; }

    CMyInsertBt insertSegmentButton;
    CMyInsertBt insertStepButton;
    CMyButton editStepButton{FALSE};
    CMyButton editSegmentButton{FALSE};
    CMyButton deleteButton{FALSE};

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void StyleControls();
    void StyleProtocolView();
    void Layout();
    bool OnDropPart(CMyInsertBt& button) const;
    void ShowInsertMenu(CMyInsertBt& button, const UINT (&commands)[3], const int (&texts)[3]);
    void EditFirstSelectedStep();
    void EditSelectedSegment();

    CMySegDlg m_segDlg;
    int m_bInitialised = 0;
};

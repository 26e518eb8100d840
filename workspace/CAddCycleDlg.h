#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"
#include "workspace/ProtocolRules.h"

// The modal dialog that asks how many cycles to add to one segment while a run goes on. It
// only checks that the segment's new total stays within the protocol's cycle limits; the
// caller adds the cycles after IDOK (nothing when the count is 0).
class CAddCycleDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 130;
    static constexpr UINT IDC_OK = 11355;
    static constexpr UINT IDC_CANCEL = 11356;
    static constexpr UINT IDC_COUNT = 11357;

    explicit CAddCycleDlg(tagSegEditPara para, CWnd* parent = nullptr);

    // OK: reads the count; a total outside the limits is warned about and the dialog stays.
    void Accept();
    // 0 when current + count lies within the cycle limits, else the text id of the message.
    static int CheckAddedCycles(int current, int count);

    int GetCountToAdd() const { return m_nCountToAdd; }
    CMyNewEdit& GetCountEdit() { return m_count; }
    const CString& GetSegmentName() const { return m_strSegName; }
    CRect PanelRect() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void DrawCaptions(CDC& dc, const CRect& panel);

    CMyButton m_ok{FALSE};
    CMyButton m_cancel{FALSE};
    CMyNewEdit m_count;
    CString m_strSegName;
    int m_nCycleNum = 0;
    int m_nCountToAdd = 0;
    int m_nExtraWidth = 52;
    int m_nPanelWidth = 330;
    int m_nPanelHeight = 316;
    int m_nTitleHeight = 50;
    int m_nCornerRadius = 10;
    BOOL m_bCreated = 0;
    KitSnapshot m_backdrop;
};

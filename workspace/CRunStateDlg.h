#pragma once

#include "controls/CFontSet.h"
#include "platform/CDialog.h"
#include "workspace/CMonitorBaseInfoDlg.h"

// The rounded frame of the run monitor's state area; the panel inside it covers it whole.
class CRunStateDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    CRunStateDlg();

    CMonitorBaseInfoDlg& GetPanel() { return m_panel; }
    const CMonitorBaseInfoDlg& GetPanel() const { return m_panel; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    CMonitorBaseInfoDlg m_panel;
    BOOL m_bCreated = 0;
};

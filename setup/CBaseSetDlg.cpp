/*
 * Shows one experiment's settings in two child panes side by side and collects them again. Setting
 * copies the record into m_info and hands it to the panes; reading takes the experiment pane's
 * fields first, then the lid heater and temperature control flags from the instrument pane's check
 * boxes.
 */
#include "setup/CBaseSetDlg.h"

#include "controls/ScreenScale.h"
#include "platform/CBrush.h"
#include "platform/CDC.h"
#include "setup/InfoPanePainting.h"

#include <utility>

CBaseSetDlg::CBaseSetDlg() : CDialogEx(129) {}

BOOL CBaseSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_expeInfo.Create(129, this);
    m_instrumentInfo.Create(129, this);
    // Layout returns early while this is 0, so a size message that arrives before both panes are
    // created moves nothing.
    m_bInitialised = 1;
    Layout();
    m_expeInfo.ShowWindow(SW_SHOW);
    m_instrumentInfo.ShowWindow(SW_SHOW);
    return TRUE;
}

void CBaseSetDlg::Layout()
{
    if (m_bInitialised == 0) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Unscaled, a client height of 622 gives panes 600 high, from 12 to 612, leaving 10 below.
    const int height = client.Height() - ScaleY(22);
    m_expeInfo.MoveWindow(CRect(ScaleX(16), ScaleY(12), ScaleX(16 + 868), ScaleY(12) + height));
    m_instrumentInfo.MoveWindow(CRect(ScaleX(900), ScaleY(12), ScaleX(900 + 868), ScaleY(12) + height));
}

void CBaseSetDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

BOOL CBaseSetDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CBrush page(kPageBackColour);
    pDC->FillRect(&client, &page);
    return TRUE;
}

void CBaseSetDlg::GetExperimentInfo(CExperimentInfo* info) const
{
    if (info == nullptr) {
        return;
    }
    m_expeInfo.GetExperimentInfo(info);
    info->m_nLidHeater = m_instrumentInfo.m_chkLid.checked != 0 ? 1 : 0;
    info->m_nThermalCtrl = m_instrumentInfo.m_chkTempControl.checked != 0 ? 1 : 0;
}

void CBaseSetDlg::SetExperimentInfo(CExperimentInfo* info)
{
    // The cast picks the const overload; without it this would call itself endlessly.
    SetExperimentInfo(static_cast<const CExperimentInfo*>(info));
}

void CBaseSetDlg::SetExperimentInfo(const CExperimentInfo* info)
{
    if (info == nullptr) {
        return;
    }
    m_info.CopyExperiment(info);
    m_expeInfo.SetExperimentInfo(&m_info);
    m_instrumentInfo.m_chkLid.checked = info->m_nLidHeater != 0 ? 1 : 0;
    m_instrumentInfo.m_chkTempControl.checked = info->m_nThermalCtrl != 0 ? 1 : 0;
    m_instrumentInfo.SetLidTemperature(info->m_fLidTemp);
    for (CWnd* box :
         std::initializer_list<CWnd*>{&m_instrumentInfo.m_chkLid, &m_instrumentInfo.m_chkTempControl}) {
        if (box->GetSafeHwnd() != nullptr) {
            box->Invalidate();
        }
    }
}

const CExperimentInfo& CBaseSetDlg::GetShownInfo() const
{
    // Before initialisation m_info is returned as last set; afterwards it is refreshed from the
    // panes first.
    if (m_bInitialised != 0) {
        GetExperimentInfo(&m_info);
    }
    return m_info;
}

int CBaseSetDlg::SetEditMode(int newMode)
{
    // Stores the new mode and compares the old one in one step; 1 means unchanged, and the panes
    // are not told.
    if (std::exchange(mode, newMode) == newMode) {
        return 1;
    }
    m_expeInfo.SetEditMode(newMode);
    m_instrumentInfo.SetEditMode(newMode);
    return 0;
}

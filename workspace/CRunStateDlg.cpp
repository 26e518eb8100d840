/*
 * Hosts the state panel as a child dialog and keeps it stretched over the client area.
 * OnInitDialog creates, places and shows it; OnSize then follows later size changes.
 */
#include "workspace/CRunStateDlg.h"

#include "controls/ScreenScale.h"
#include "platform/Colors.h"
#include "platform/WindowDefs.h"

CRunStateDlg::CRunStateDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(230, 244, 245), FALSE);
}

BOOL CRunStateDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    textColour = RGB(102, 102, 102);
    m_panel.Create(129, this);
    // Set only once the panel exists, since size messages can arrive during creation.
    m_bCreated = 1;
    CRect client;
    GetClientRect(&client);
    m_panel.MoveWindow(&client);
    m_panel.ShowWindow(SW_SHOW);
    return TRUE;
}

void CRunStateDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        m_panel.MoveWindow(0, 0, cx, cy);
    }
}

// The panel covers the whole client area: nothing of the frame's own background shows.
BOOL CRunStateDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

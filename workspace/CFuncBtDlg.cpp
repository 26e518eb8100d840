#include "workspace/CFuncBtDlg.h"

#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraDlg.h"

#include <algorithm>

namespace {
constexpr int kTextNew = 167;
constexpr int kTextOpen = 168;
} // namespace

CFuncBtDlg::CFuncBtDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(230, 244, 245), FALSE);
}

BOOL CFuncBtDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    const CRect none(0, 0, 0, 0);
    m_new.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_NEW);
    m_open.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_OPEN);
    m_bCreated = 1;
    StyleCommandButton(m_new, u".\\BkPic\\btnew.png");
    StyleCommandButton(m_open, u".\\BkPic\\btopen.png");
    Layout();
    UpdateTexts();
    m_new.ShowWindow(SW_SHOW);
    m_open.ShowWindow(SW_SHOW);
    return TRUE;
}

void CFuncBtDlg::StyleCommandButton(CMyButton& button, const CString& image)
{
    button.SetImage(image, 2, 16, ScaleX(16), ScaleX(2), FALSE);
    button.rightInset = ScaleX(10);
    button.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    button.drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

// New and Open stand at the same place in every button set.
void CFuncBtDlg::Layout()
{
    m_new.MoveWindow(ScaleX(18), ScaleY(7), ScaleX(72), ScaleY(24));
    m_open.MoveWindow(ScaleX(114), ScaleY(7), ScaleX(72), ScaleY(24));
}

void CFuncBtDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

void CFuncBtDlg::UpdateTexts()
{
    if (m_bCreated) {
        m_new.SetWindowText(Text(kTextNew));
        m_open.SetWindowText(Text(kTextOpen));
    }
}

// The results are the experiments area's to show; the bar has nothing to add.
BOOL CFuncBtDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if ((id == IDC_NEW || id == IDC_OPEN) && g_pMainDlg != nullptr) {
        CWorkDlg& work = g_pMainDlg->GetWorkDlg();
        if (id == IDC_NEW) {
            NewExperimentPage(&work.GetTabStrip());
        } else {
            work.OpenExperimentFile();
        }
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CFuncBtDlg::CreateChannelButtons(int count, const std::vector<CString>& names)
{
    m_channelNames.assign(static_cast<size_t>(std::max(count, 0)), CString());
    for (size_t i = 0; i < m_channelNames.size() && i < names.size(); ++i) {
        m_channelNames[i] = names[i];
    }
    m_channelStates.assign(m_channelNames.size(), 0);
    m_bChannelsShown = 0;
}

int CFuncBtDlg::SetChannelButtonStates(std::vector<int> states)
{
    if (states.empty()) {
        return -1;
    }
    if (states.size() < m_channelStates.size()) {
        return -2;
    }
    for (size_t i = 0; i < m_channelStates.size(); ++i) {
        m_channelStates[i] = states[i] == 1 ? 1 : 0;
    }
    return 0;
}

void CFuncBtDlg::ShowChannelButtons(BOOL show)
{
    if (m_channelNames.empty()) {
        return;
    }
    m_bChannelsShown = show ? 1 : 0;
}

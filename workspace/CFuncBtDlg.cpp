#include "workspace/CFuncBtDlg.h"

#include "platform/Colors.h"

#include <algorithm>

CFuncBtDlg::CFuncBtDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(230, 244, 245), FALSE);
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

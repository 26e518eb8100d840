#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "platform/CDialog.h"
#include "platform/CString.h"

#include <vector>

// The strip along the top of an experiment window. The experiment window tells it which
// page's button set to show and the channel buttons' names, states and visibility; it keeps
// them for the buttons that stand on it. Of the command buttons, New and Open stand on it so far:
// they add an experiment to the main window's experiments area.
class CFuncBtDlg : public CDialogEx, public CFontSet
{
public:
    enum eButtonSet
    {
        BUTTONS_NONE = 0,
        BUTTONS_BASE_SET = 1,
        BUTTONS_SETUP = 2,
        BUTTONS_MONITOR = 3,
        BUTTONS_ANALYSIS = 4,
    };

    static constexpr UINT IDC_NEW = 10118;
    static constexpr UINT IDC_OPEN = 10119;

    CFuncBtDlg();

    void UpdateTexts();
    void ShowBaseSetButtons() { m_nButtonSet = BUTTONS_BASE_SET; }
    void ShowSetupButtons() { m_nButtonSet = BUTTONS_SETUP; }
    void ShowMonitorButtons() { m_nButtonSet = BUTTONS_MONITOR; }
    void ShowAnalysisButtons() { m_nButtonSet = BUTTONS_ANALYSIS; }

    // Replaces the channel buttons by count hidden ones named after names.
    void CreateChannelButtons(int count, const std::vector<CString>& names);
    // -1 states empty, -2 fewer states than buttons, else 0: button i is on when states[i] is 1.
    int SetChannelButtonStates(std::vector<int> states);
    void ShowChannelButtons(BOOL show);

    int GetButtonSet() const { return m_nButtonSet; }
    int GetChannelButtonCount() const { return static_cast<int>(m_channelNames.size()); }
    std::vector<int> GetChannelButtonStates() const { return m_channelStates; }
    BOOL GetChannelButtonsShown() const { return m_bChannelsShown; }

    CMyButton& GetNewButton() { return m_new; }
    CMyButton& GetOpenButton() { return m_open; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void StyleCommandButton(CMyButton& button, const CString& image);
    void Layout();

    CMyButton m_new;
    CMyButton m_open;
    BOOL m_bCreated = 0;
    int m_nButtonSet = BUTTONS_NONE;
    std::vector<CString> m_channelNames;
    std::vector<int> m_channelStates;
    BOOL m_bChannelsShown = 0;
};

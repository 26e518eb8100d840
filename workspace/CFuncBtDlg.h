#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "platform/CDialog.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class CMiddleDlg;

// The strip along the top of an experiment window: the file commands, the commands of the page
// that is shown, and on the run monitor and analysis pages one toggle button per dye channel.
// The experiment window tells it which page's button set to show; every click becomes a call on
// the experiment window, its analysis page or the main window's experiments area, and a channel
// toggle is posted to the experiment window as WM_CHANNEL_TOGGLED.
class CFuncBtDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    enum eButtonSet
    {
        BUTTONS_NONE = 0,
        BUTTONS_BASE_SET = 1,
        BUTTONS_SETUP = 2,
        BUTTONS_MONITOR = 3,
        BUTTONS_ANALYSIS = 4,
    };
    // The command buttons, in the order of their table.
    enum eButton
    {
        BT_NEW,
        BT_OPEN,
        BT_SAVE_AS,
        BT_DELETE,
        BT_ANALYSE,
        BT_EXPORT,
        BT_IMPORT,
        BT_PARAMETERS,
        BT_LIS,
        kButtonCount,
    };
    static constexpr UINT IDC_NEW = 10118;
    static constexpr UINT IDC_OPEN = 10119;
    static constexpr UINT IDC_SAVE_AS = 10121;
    static constexpr UINT IDC_DELETE = 10128;
    static constexpr UINT IDC_ANALYSE = 10122;
    static constexpr UINT IDC_EXPORT = 10123;
    static constexpr UINT IDC_IMPORT = 11194;
    static constexpr UINT IDC_PARAMETERS = 11186;
    static constexpr UINT IDC_LIS = 11282;
    // Menu entries.
    static constexpr UINT IDM_SAVE_EXPERIMENT = 11255;
    static constexpr UINT IDM_SAVE_TEMPLATE = 11256;
    static constexpr UINT IDM_EXPORT_RESULTS = 11232;
    static constexpr UINT IDM_SAVE_CHART = 11233;
    static constexpr UINT IDM_EXPORT_TEMPERATURE = 64477;
    static constexpr UINT IDM_AMPLIFY_PARAMETERS = 11193;
    static constexpr UINT IDM_CROSSTALK = 11187;
    static constexpr UINT IDM_FILTER = 11188;
    static constexpr UINT IDM_TURBIDITY = 11231;
    static constexpr UINT IDM_MELT_PARAMETERS = 11268;
    // Channel button i has id IDC_FIRST_CHANNEL + i; ids exist for kMaxChannelButtons of them.
    static constexpr UINT IDC_FIRST_CHANNEL = 11169;
    static constexpr int kMaxChannelButtons = 101;
    static constexpr UINT WM_CHANNEL_TOGGLED = 7056; // (channel index, new state), to the parent
    // Results of SetChannelButtonStates and SetChannelButtonText.
    static constexpr int kNoStates = -1;
    static constexpr int kTooFewStates = -2;
    static constexpr int kIndexBelowZero = -1;
    static constexpr int kIndexTooLarge = -2;

    struct tagMenuItem
    {
        UINT id;
        int text;
    };

    CFuncBtDlg();
    ~CFuncBtDlg() override;
    CFuncBtDlg(const CFuncBtDlg&) = delete;
    CFuncBtDlg& operator=(const CFuncBtDlg&) = delete;

    void UpdateTexts();
    void ShowBaseSetButtons();
    void ShowSetupButtons();
    void ShowMonitorButtons();
    void ShowAnalysisButtons();

    // Replaces the channel buttons by count hidden ones; a caption is the name handed in, else
    // the program's dye name of that channel, else the channel's number.
    void CreateChannelButtons(int count, const std::vector<CString>& names);
    // kNoStates, kTooFewStates, else 0: button i is on exactly when states[i] is 1.
    int SetChannelButtonStates(std::vector<int> states);
    // kIndexBelowZero, kIndexTooLarge, else 0.
    int SetChannelButtonText(int index, const CString& text);
    void ShowChannelButtons(BOOL show);

    // The entries of the menu a button opens (empty for a button without a menu); the export
    // menu depends on the user.
    std::vector<tagMenuItem> MenuItemsOf(UINT buttonId) const;

    int GetButtonSet() const { return m_nButtonSet; }
    int GetChannelButtonCount() const { return static_cast<int>(m_channelButtons.size()); }
    std::vector<int> GetChannelButtonStates() const;
    CString GetChannelButtonText(int index) const;
    CMyCheckButton* GetChannelButton(int index) const;
    BOOL GetChannelButtonsShown() const { return m_bChannelsShown; }
    CMyButton& GetButton(eButton button) { return m_buttons[button]; }
    CMyButton& GetNewButton() { return m_buttons[BT_NEW]; }
    CMyButton& GetOpenButton() { return m_buttons[BT_OPEN]; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    void StyleButtons();
    void StyleChannelButton(CMyCheckButton& button);
    void ApplyLayout(int layout);
    static int CaptionWidth(CMyButton& button);
    void ShowButtons(std::initializer_list<eButton> shown, std::initializer_list<eButton> hidden);
    void LayoutChannelButtons();
    void RefreshChannelStrip();
    CString ChannelCaption(int index, const std::vector<CString>& names) const;
    static bool IsOwnCommand(UINT id);
    void RunCommand(UINT id);
    void RunAreaCommand(UINT id);
    void RunAnalysisPageCommand(UINT id);
    void OpenMenu(UINT buttonId);
    void ToggleChannel(int index);
    CMiddleDlg* Owner() const;
    BOOL AnalysisPageShown() const;

    CMyButton m_buttons[kButtonCount];
    std::vector<std::unique_ptr<CMyCheckButton>> m_channelButtons;
    BOOL m_bCreated = 0;
    int m_nChannelWidth = 36;
    int m_nChannelHeight = 34;
    int m_nChannelGap = 8;
    BOOL m_bChannelsShown = 0;
    // Channel buttons asked for before the bar had its window.
    int m_nPendingChannels = 0;
    std::vector<CString> m_pendingNames;
    int m_nButtonSet = BUTTONS_NONE;
    int m_nLayout = 1; // the design layout last applied (see ApplyLayout)
};

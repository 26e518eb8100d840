/*
 * Creates the command buttons from one table, places them by page layout and turns clicks into
 * calls on other windows. Each page set records itself, applies a layout and then hides and shows
 * buttons; m_nLayout keeps that layout so that a resize or a change of captions can apply it
 * again. Clicks and menu choices both arrive in OnCommand: the bar's own ids go to RunCommand,
 * which acts or opens a menu whose choice comes back the same way, and channel ids go to
 * ToggleChannel. Channel buttons asked for before the window exists wait as a count and names
 * until OnInitDialog makes them.
 */
#include "workspace/CFuncBtDlg.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CMenu.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"
#include "shell/UserLevel.h"
#include "workspace/CMiddleDlg.h"

#include <algorithm>

namespace {

constexpr COLORREF kChannelOffFill = RGB(241, 244, 249);
constexpr COLORREF kChannelOffText = RGB(0, 87, 95);
constexpr COLORREF kChannelOnFill = RGB(6, 145, 157);
constexpr COLORREF kChannelOnText = RGB(255, 255, 255);

// One command button. text is the number handed to Text() for the caption; imageX and rightInset
// are design pixels that StyleButtons scales.
struct tagButtonSpec
{
    UINT id;
    int text;
    const char16_t* image;
    int imageX;
    int rightInset;
    BOOL pressOffset;
};

// Entry i describes m_buttons[i], so the order here must be that of eButton: styles, ids and
// captions are assigned by index, while the layouts and page sets address the buttons by their BT_
// names.
constexpr tagButtonSpec kButtons[CFuncBtDlg::kButtonCount] = {
    {CFuncBtDlg::IDC_NEW, 167, u".\\BkPic\\btnew.png", 16, 10, TRUE},
    {CFuncBtDlg::IDC_OPEN, 168, u".\\BkPic\\btopen.png", 16, 10, TRUE},
    {CFuncBtDlg::IDC_SAVE_AS, 170, u".\\BkPic\\btsaveas.png", 16, 10, FALSE},
    {CFuncBtDlg::IDC_DELETE, 172, u".\\BkPic\\btdelete.png", 16, 10, TRUE},
    {CFuncBtDlg::IDC_ANALYSE, 171, u".\\BkPic\\btanalyse.png", 16, 10, TRUE},
    {CFuncBtDlg::IDC_EXPORT, 174, u".\\BkPic\\btexport.png", 20, 6, FALSE},
    {CFuncBtDlg::IDC_IMPORT, 173, u".\\BkPic\\import.png", 16, 6, TRUE},
    {CFuncBtDlg::IDC_PARAMETERS, 175, u".\\BkPic\\AnalyseParam.png", 16, 6, FALSE},
    {CFuncBtDlg::IDC_LIS, 369, u".\\BkPic\\btnew.png", 16, 10, TRUE},
};

// Design pixels between two buttons pushed together, and after a caption's last letter.
constexpr int kMinButtonGap = 12;
// CaptionWidth adds this slack, and ApplyLayout keeps the gap above once a widened button pushes
// the next one along.
constexpr int kCaptionSlack = 4;

} // namespace

CFuncBtDlg::CFuncBtDlg() : CDialogEx(129)
{
    SetBackgroundColor(RGB(255, 255, 255), FALSE);
}

CFuncBtDlg::~CFuncBtDlg() = default;

BOOL CFuncBtDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The larger of the two scales counts, and the cast drops the fraction: scales of 1.25 and 1.0
    // give 45 pixels.
    m_nChannelWidth = static_cast<int>(36 * std::max(g_dScaleX, g_dScaleY));
    m_nChannelHeight = ScaleY(34);
    m_nChannelGap = ScaleX(8);
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < kButtonCount; ++i) {
        // Made without WS_VISIBLE and with an empty rectangle: ApplyLayout gives each its place
        // and ShowButtons makes it appear. BT_LIS is not in the first list shown below, so it
        // stays hidden until the analysis set.
        m_buttons[i].Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, kButtons[i].id);
    }
    // Set only once every command button has its window, since ApplyLayout, UpdateTexts and OnSize
    // rely on it. Styling comes next because the layout measures captions with the button's font
    // and icon.
    m_bCreated = 1;
    StyleButtons();
    ApplyLayout(1);
    UpdateTexts();
    ShowButtons({BT_NEW, BT_PARAMETERS, BT_OPEN, BT_SAVE_AS, BT_ANALYSE, BT_DELETE, BT_EXPORT, BT_IMPORT},
                {});
    if (m_nPendingChannels > 0) {
        // Passes a copy of the names, because CreateChannelButtons itself assigns and clears
        // m_pendingNames.
        CreateChannelButtons(m_nPendingChannels, std::vector<CString>(m_pendingNames));
    }
    // ShowChannelButtons does nothing while there are no buttons and keeps no note of the request,
    // so buttons that had to wait for the window are shown here.
    if (!m_channelButtons.empty() && !m_bChannelsShown) {
        ShowChannelButtons(TRUE);
    }
    return TRUE;
}

void CFuncBtDlg::StyleButtons()
{
    for (int i = 0; i < kButtonCount; ++i) {
        CMyButton& button = m_buttons[i];
        button.SetImage(kButtons[i].image, 2, 16, ScaleX(kButtons[i].imageX), ScaleX(2), FALSE);
        button.rightInset = ScaleX(kButtons[i].rightInset);
        button.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
        button.drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        button.pressOffset = kButtons[i].pressOffset;
    }
}

void CFuncBtDlg::StyleChannelButton(CMyCheckButton& button)
{
    button.roundFill = 1;
    // The click is handled by ToggleChannel, which flips checked itself.
    button.noToggle = 1;
    button.backColour = RGB(255, 255, 255);
    button.uncheckedColour = kChannelOffFill;
    button.checkedColour = kChannelOnFill;
    button.textColour = kChannelOffText;
    button.checkedTextColour = kChannelOnText;
    button.textGap = 0;
    button.drawFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    button.SetFont(g_strUiFontFace, ScaleMean(IsEnglish() ? 15 : 14), 400, 1);
}

// Layouts in design pixels: 1 for the basic settings and run monitor pages (and every resize),
// 2 for the two set-up pages, 3 for the analysis page.
void CFuncBtDlg::ApplyLayout(int layout)
{
    // A call before the buttons exist leaves m_nLayout unchanged as well.
    if (!m_bCreated) {
        return;
    }
    m_nLayout = layout;
    const int y = ScaleY(7);
    const int height = ScaleY(24);
    // The design's places hold where the captions fit them; on a narrow screen or with longer
    // captions a button widens to its caption and the ones after it move along, never over it.
    int lastRight = 0;
    // Must be called from left to right, as lastRight carries the previous button's real right
    // edge. At scale 1, BT_NEW spans 18 to 90 and BT_OPEN stays at its design place 114; if the
    // caption of BT_NEW needs 100, it ends at 118 and BT_OPEN moves to 118 + 12 = 130. For the
    // first button lastRight is 0 and no gap is added.
    auto place = [&](eButton button, int x, int width) {
        const int left = std::max(x, lastRight + (lastRight > 0 ? ScaleX(kMinButtonGap) : 0));
        const int right = left + std::max(width, CaptionWidth(m_buttons[button]));
        m_buttons[button].MoveWindow(left, y, right - left, height);
        lastRight = right;
    };
    place(BT_NEW, ScaleX(18), ScaleX(72));
    place(BT_OPEN, ScaleX(114), ScaleX(72));
    // Places every button but BT_LIS, hidden ones included, so a long caption on a hidden button
    // still pushes those after it.
    if (layout == 1) {
        place(BT_SAVE_AS, ScaleX(210), ScaleX(90));
        place(BT_DELETE, ScaleX(562), ScaleX(90));
        place(BT_ANALYSE, ScaleX(688), ScaleX(90));
        place(BT_EXPORT, ScaleX(814), ScaleX(90));
        place(BT_IMPORT, ScaleX(940), ScaleX(90));
        place(BT_PARAMETERS, ScaleX(1066), ScaleX(190));
        return;
    }
    // FuncBtEnglish captions do not fit the narrow Chinese widths: those buttons get the first
    // layout's 90.
    auto narrow = [](int width) { return ScaleX(IsEnglish() ? 90 : width); };
    const int gap = ScaleX(36);
    int x = ScaleX(210);
    // Chains from where the previous button really ended instead of from fixed places. In layout 2
    // at scale 1, with widths 82 and 72 that fit their captions, the buttons span 210 to 292, 328
    // to 400, 436 to 508 and 544 to 616.
    auto next = [&](eButton button, int width) {
        place(button, x, width);
        x = lastRight + gap;
    };
    next(BT_SAVE_AS, narrow(82));
    // Buttons a layout does not place keep their old rectangle, so the page set that uses the
    // layout has to hide them.
    if (layout == 2) {
        next(BT_DELETE, narrow(72));
        next(BT_EXPORT, narrow(72));
        next(BT_IMPORT, narrow(72));
        return;
    }
    // The two parameter buttons' width is a plain pixel count.
    const int parameterWidth = IsEnglish() ? 166 : 102;
    next(BT_ANALYSE, narrow(72));
    next(BT_EXPORT, narrow(72));
    next(BT_PARAMETERS, parameterWidth);
    next(BT_LIS, parameterWidth);
}

// What a button needs to show its icon and its whole caption on one line.
int CFuncBtDlg::CaptionWidth(CMyButton& button)
{
    // Measured with the button's current font and caption, so both must be set before a layout is
    // applied.
    const int caption = KitTextWidth(button.font, button.GetWindowTextString());
    return button.imageX + button.imageWidth + button.textGap + caption + ScaleX(kCaptionSlack);
}

void CFuncBtDlg::ShowButtons(std::initializer_list<eButton> shown, std::initializer_list<eButton> hidden)
{
    // Hiding comes first: from layout 2 to layout 3, BT_ANALYSE takes the place where BT_DELETE
    // still stands. A button in neither list keeps its state.
    for (eButton button : hidden) {
        m_buttons[button].ShowWindow(SW_HIDE);
    }
    for (eButton button : shown) {
        m_buttons[button].ShowWindow(SW_SHOW);
    }
}

void CFuncBtDlg::ShowBaseSetButtons()
{
    m_nButtonSet = BUTTONS_BASE_SET;
    ApplyLayout(1);
    ShowButtons({BT_NEW, BT_OPEN, BT_SAVE_AS},
                {BT_DELETE, BT_ANALYSE, BT_EXPORT, BT_IMPORT, BT_PARAMETERS, BT_LIS});
}

void CFuncBtDlg::ShowSetupButtons()
{
    m_nButtonSet = BUTTONS_SETUP;
    ApplyLayout(2);
    ShowButtons({BT_NEW, BT_OPEN, BT_SAVE_AS, BT_DELETE, BT_EXPORT, BT_IMPORT},
                {BT_ANALYSE, BT_PARAMETERS, BT_LIS});
}

void CFuncBtDlg::ShowMonitorButtons()
{
    // Same layout and same buttons as the basic settings; only the recorded set tells the two
    // pages apart.
    m_nButtonSet = BUTTONS_MONITOR;
    ApplyLayout(1);
    ShowButtons({BT_NEW, BT_OPEN, BT_SAVE_AS},
                {BT_DELETE, BT_ANALYSE, BT_EXPORT, BT_IMPORT, BT_PARAMETERS, BT_LIS});
}

void CFuncBtDlg::ShowAnalysisButtons()
{
    m_nButtonSet = BUTTONS_ANALYSIS;
    ApplyLayout(3);
    ShowButtons({BT_NEW, BT_OPEN, BT_SAVE_AS, BT_ANALYSE, BT_EXPORT, BT_PARAMETERS, BT_LIS},
                {BT_DELETE, BT_IMPORT});
}

void CFuncBtDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // A size message can come before OnInitDialog has made the buttons. Afterwards the page's own
    // layout is kept, and the channel row moves because it is measured from the right edge.
    if (m_bCreated) {
        ApplyLayout(m_nLayout);
        LayoutChannelButtons();
    }
}

BOOL CFuncBtDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(pDC, client, false);
    canvas.dc().FillSolidRect(&client, RGB(255, 255, 255));
    canvas.CopyTo(pDC);
    // TRUE tells Windows that the background is done, so it does not erase it again.
    return TRUE;
}

// Enter and Escape would end the dialog, and with it the bar.
BOOL CFuncBtDlg::PreTranslateMessage(MSG* pMsg)
{
    const bool key = pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP;
    if (key && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CFuncBtDlg::UpdateTexts()
{
    // Nothing is lost by returning early, as OnInitDialog calls this again once the buttons exist.
    // Channel captions are not touched here.
    if (!m_bCreated) {
        return;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i].SetWindowText(Text(kButtons[i].text));
    }
    // The widths follow the captions.
    ApplyLayout(m_nLayout);
}

CString CFuncBtDlg::ChannelCaption(int index, const std::vector<CString>& names) const
{
    // An empty name counts as none at both levels, and either list may be shorter than the channel
    // count. Index 1 without a name in either list gets the caption "2".
    const size_t i = static_cast<size_t>(index);
    if (i < names.size() && !names[i].IsEmpty()) {
        return names[i];
    }
    if (i < theApp.m_dyeNames.size() && !theApp.m_dyeNames[i].IsEmpty()) {
        return theApp.m_dyeNames[i];
    }
    CString number;
    number.Format(u"%d", index + 1);
    return number;
}

void CFuncBtDlg::CreateChannelButtons(int count, const std::vector<CString>& names)
{
    // Destroys the old buttons, so a pointer obtained from GetChannelButton must not be kept
    // across this call. The new ones start hidden and unchecked in the bar's own record.
    m_channelButtons.clear();
    m_bChannelsShown = 0;
    // Ids exist for so many buttons only.
    m_nPendingChannels = std::clamp(count, 0, kMaxChannelButtons);
    // Count and names are stored before the window is tested, so a later call made before the
    // window exists simply replaces the earlier request.
    m_pendingNames = names;
    if (m_hWnd == nullptr) {
        // Made when the bar's window is.
        return;
    }
    const CRect none(0, 0, 0, 0);
    for (int i = 0; i < m_nPendingChannels; ++i) {
        auto button = std::make_unique<CMyCheckButton>();
        StyleChannelButton(*button);
        if (!button->Create(ChannelCaption(i, names), WS_CHILD | BS_OWNERDRAW, none, this,
                            IDC_FIRST_CHANNEL + i)) {
            m_nPendingChannels = 0;
            return;
        }
        m_channelButtons.push_back(std::move(button));
    }
    // The request is served; what was kept for OnInitDialog is dropped.
    m_nPendingChannels = 0;
    m_pendingNames.clear();
    LayoutChannelButtons();
    RefreshChannelStrip();
}

// The row ends one gap short of the right edge.
void CFuncBtDlg::LayoutChannelButtons()
{
    if (m_hWnd == nullptr || m_channelButtons.empty()) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int n = static_cast<int>(m_channelButtons.size());
    // Each button takes its width plus one gap. With a client width of 1280, width 36, gap 8 and
    // five buttons, the row starts at 1280 - 220 = 1060 and the last button spans 1236 to 1272.
    int x = client.Width() - (m_nChannelWidth + m_nChannelGap) * n;
    const int y = (client.Height() - m_nChannelHeight) / 2;
    for (auto& button : m_channelButtons) {
        button->MoveWindow(x, y, m_nChannelWidth, m_nChannelHeight);
        x += m_nChannelWidth + m_nChannelGap;
    }
}

void CFuncBtDlg::RefreshChannelStrip()
{
    if (m_hWnd == nullptr) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int n = static_cast<int>(m_channelButtons.size());
    const int top = (client.Height() - m_nChannelHeight) / 2;
    // Covers the row's cells from edge to edge, and one cell's width when there are no buttons.
    const CRect strip(client.Width() - (m_nChannelWidth + m_nChannelGap) * std::max(n, 1), top,
                      client.Width(), client.Height() - top);
    InvalidateRect(&strip, TRUE);
}

int CFuncBtDlg::SetChannelButtonStates(std::vector<int> states)
{
    if (states.empty()) {
        return kNoStates;
    }
    // Checked before anything changes, so a list that is too short leaves all buttons as they
    // were. Surplus entries are ignored.
    if (states.size() < m_channelButtons.size()) {
        return kTooFewStates;
    }
    for (size_t i = 0; i < m_channelButtons.size(); ++i) {
        CMyCheckButton& button = *m_channelButtons[i];
        // Any value other than 1 means off, a 2 included. Unlike a click, this posts no
        // WM_CHANNEL_TOGGLED.
        button.checked = states[i] == 1 ? 1 : 0;
        if (button.m_hWnd != nullptr) {
            button.Invalidate(FALSE);
        }
    }
    return 0;
}

int CFuncBtDlg::SetChannelButtonText(int index, const CString& text)
{
    if (index < 0) {
        return kIndexBelowZero;
    }
    if (index >= GetChannelButtonCount()) {
        return kIndexTooLarge;
    }
    m_channelButtons[static_cast<size_t>(index)]->SetWindowText(text);
    return 0;
}

void CFuncBtDlg::ShowChannelButtons(BOOL show)
{
    // Brought to 0 or 1 first, because it is compared with m_bChannelsShown and stored there;
    // another nonzero value would otherwise look like a change.
    show = show ? 1 : 0;
    if (m_channelButtons.empty() || m_bChannelsShown == show) {
        return;
    }
    for (auto& button : m_channelButtons) {
        if (button->m_hWnd != nullptr) {
            button->ShowWindow(show ? SW_SHOW : SW_HIDE);
        }
    }
    m_bChannelsShown = show;
    RefreshChannelStrip();
}

std::vector<int> CFuncBtDlg::GetChannelButtonStates() const
{
    std::vector<int> states;
    for (const auto& button : m_channelButtons) {
        states.push_back(button->checked ? 1 : 0);
    }
    return states;
}

CString CFuncBtDlg::GetChannelButtonText(int index) const
{
    // An index out of range gives an empty text here, where SetChannelButtonText returns an error
    // code.
    const CMyCheckButton* button = GetChannelButton(index);
    return button != nullptr ? button->GetWindowTextString() : CString();
}

CMyCheckButton* CFuncBtDlg::GetChannelButton(int index) const
{
    // The bar keeps ownership of the button returned.
    return index >= 0 && index < GetChannelButtonCount() ? m_channelButtons[static_cast<size_t>(index)].get()
                                                         : nullptr;
}

std::vector<CFuncBtDlg::tagMenuItem> CFuncBtDlg::MenuItemsOf(UINT buttonId) const
{
    switch (buttonId) {
    case IDC_SAVE_AS:
        return {{IDM_SAVE_EXPERIMENT, 200}, {IDM_SAVE_TEMPLATE, 201}};
    case IDC_EXPORT: {
        std::vector<tagMenuItem> items{{IDM_EXPORT_RESULTS, 202}, {IDM_SAVE_CHART, 203}};
        // The temperature workbook is for the maintenance user, whose name is compared exactly.
        if (theApp.m_user.GetName() == CString(kMaintenanceName)) {
            items.push_back({IDM_EXPORT_TEMPERATURE, 491});
        }
        return items;
    }
    case IDC_PARAMETERS:
        return {{IDM_AMPLIFY_PARAMETERS, 100},
                {IDM_CROSSTALK, 178},
                {IDM_FILTER, 177},
                {IDM_MELT_PARAMETERS, 311},
                {IDM_TURBIDITY, 176}};
    default:
        return {};
    }
}

// The menu opens below the button's left edge; the chosen entry comes back as a command.
void CFuncBtDlg::OpenMenu(UINT buttonId)
{
    CWnd* button = GetDlgItem(static_cast<int>(buttonId));
    if (button == nullptr) {
        return;
    }
    CRect rect;
    button->GetWindowRect(&rect);
    CMenu menu;
    menu.CreatePopupMenu();
    // Captions are looked up on each opening, so the menu follows the current language without
    // help from UpdateTexts.
    for (const tagMenuItem& item : MenuItemsOf(buttonId)) {
        menu.AppendMenu(MF_STRING, item.id, Text(item.text));
    }
    // Without TPM_RETURNCMD the choice arrives as WM_COMMAND in OnCommand. That message carries
    // only the id, so the menu can be destroyed right away.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
    menu.DestroyMenu();
}

CMiddleDlg* CFuncBtDlg::Owner() const
{
    // Null when the parent is missing or is not a CMiddleDlg; callers have to test for it.
    return dynamic_cast<CMiddleDlg*>(GetParent());
}

BOOL CFuncBtDlg::AnalysisPageShown() const
{
    CMiddleDlg* owner = Owner();
    // The page object can be there before its window is, so the handle is tested before the
    // visibility.
    return owner != nullptr && owner->GetDataAnaPage().m_hWnd != nullptr &&
           owner->GetDataAnaPage().IsWindowVisible();
}

void CFuncBtDlg::ToggleChannel(int index)
{
    // The index must be in range; OnCommand checks it.
    CMyCheckButton& button = *m_channelButtons[static_cast<size_t>(index)];
    button.checked = button.checked ? 0 : 1;
    button.Invalidate(FALSE);
    if (CWnd* parent = GetParent()) {
        // Posted, not sent: the parent acts after this click has been dealt with, so it may even
        // replace the channel buttons without destroying the one still in use here.
        parent->PostMessage(WM_CHANNEL_TOGGLED, static_cast<WPARAM>(index), button.checked);
    }
}

// The commands on the main window's experiments area and its current page.
void CFuncBtDlg::RunAreaCommand(UINT id)
{
    if (g_pMainDlg == nullptr) {
        return;
    }
    CWorkDlg& work = g_pMainDlg->GetWorkDlg();
    // Without a visible experiments area the three commands do nothing.
    if (work.m_hWnd == nullptr || !work.IsWindowVisible()) {
        return;
    }
    if (id == IDC_NEW) {
        NewExperimentPage(&work.GetTabStrip());
    } else if (id == IDC_OPEN) {
        work.OpenExperimentFile();
    } else if (CMiddleDlg* page = work.GetCurrentPage(); page != nullptr && page->m_hWnd != nullptr) {
        // Reached for IDC_DELETE: it clears the selected wells of the area's current page and
        // deletes no file or page.
        page->ClearSelectedWells();
    }
}

bool CFuncBtDlg::IsOwnCommand(UINT id)
{
    // A new menu entry must be added to the list below as well as to MenuItemsOf, or OnCommand
    // will not pass it to RunCommand. Several entries also lie inside the channel id range: 11193
    // - 11169 = 24 would be taken for channel 24 if that many buttons existed.
    for (const tagButtonSpec& button : kButtons) {
        if (button.id == id) {
            return true;
        }
    }
    for (UINT entry :
         {IDM_SAVE_EXPERIMENT, IDM_SAVE_TEMPLATE, IDM_EXPORT_RESULTS, IDM_SAVE_CHART, IDM_EXPORT_TEMPERATURE,
          IDM_AMPLIFY_PARAMETERS, IDM_CROSSTALK, IDM_FILTER, IDM_MELT_PARAMETERS, IDM_TURBIDITY}) {
        if (entry == id) {
            return true;
        }
    }
    return false;
}

// The results of the calls are the callees' to show; the bar has nothing to add.
void CFuncBtDlg::RunCommand(UINT id)
{
    if (id == IDC_NEW || id == IDC_OPEN || id == IDC_DELETE) {
        RunAreaCommand(id);
        return;
    }
    // On the analysis page Export opens a menu; on other pages it falls through to the switch and
    // exports directly, as the menu's IDM_EXPORT_RESULTS does.
    if (id == IDC_SAVE_AS || id == IDC_PARAMETERS || (id == IDC_EXPORT && AnalysisPageShown())) {
        OpenMenu(id);
        return;
    }
    CMiddleDlg* owner = Owner();
    if (owner == nullptr) {
        return;
    }
    switch (id) {
    case IDM_SAVE_EXPERIMENT:
        owner->SaveAsFile(CMiddleDlg::SAVE_AS_EXPERIMENT);
        break;
    case IDM_SAVE_TEMPLATE:
        owner->SaveAsFile(CMiddleDlg::SAVE_AS_TEMPLATE);
        break;
    case IDC_ANALYSE:
        owner->Analyse();
        break;
    case IDC_EXPORT:
    case IDM_EXPORT_RESULTS:
        owner->ExportCommand();
        break;
    case IDM_EXPORT_TEMPERATURE:
        owner->ExportTemperatureBook(CString());
        break;
    case IDC_IMPORT:
        owner->ImportSampleSet();
        break;
    case IDM_CROSSTALK:
    case IDM_FILTER:
    case IDM_MELT_PARAMETERS:
        owner->RunParameterCommand(id);
        break;
    case IDC_LIS:
        owner->GetDataAnaPage().UploadResultsToLis();
        break;
    default:
        // Gets the ids that need the analysis page on screen; ids it does not know are ignored
        // there.
        RunAnalysisPageCommand(id);
        break;
    }
}

// The amplification and turbidity parameters and the chart picture act on what the analysis
// page shows, so they wait until it is visible.
void CFuncBtDlg::RunAnalysisPageCommand(UINT id)
{
    if (!AnalysisPageShown()) {
        return;
    }
    // Owner() needs no null test here, since AnalysisPageShown is true only with an owner.
    CDataAnaDlg& page = Owner()->GetDataAnaPage();
    switch (id) {
    case IDM_AMPLIFY_PARAMETERS:
        page.ShowAmplifyParaDlg();
        break;
    case IDM_TURBIDITY:
        page.ShowTurbidityParaDlg();
        break;
    case IDM_SAVE_CHART:
        page.SaveChartBitmap();
        break;
    default:
        break;
    }
}

// The bar's own ids come first: from 18 channels on, the channel range reaches them.
BOOL CFuncBtDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (IsOwnCommand(id)) {
        RunCommand(id);
        return TRUE;
    }
    // Signed arithmetic makes an id below the range negative instead of wrapping to a huge index.
    // Id 11172 gives channel 3, and the count test keeps ToggleChannel within the buttons that
    // exist.
    const int channel = static_cast<int>(id) - static_cast<int>(IDC_FIRST_CHANNEL);
    if (channel >= 0 && channel < GetChannelButtonCount()) {
        ToggleChannel(channel);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

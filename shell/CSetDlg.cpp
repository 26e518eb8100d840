/*
 * Shows one of two child pages, the instrument page or the user page, picked by two tab buttons on
 * the left, with add, edit and delete buttons along the top for the user page. ChooseTab keeps the
 * current tab, the current page and the visibility of the action buttons in step, and OnCommand
 * routes clicks either to it or to the user page. Layout measures fonts and captions, so styles
 * and texts have to be set before it runs; resizing and a change of language run it again.
 */
#include "shell/CSetDlg.h"

#include "controls/KitPainting.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr COLORREF kAreaColour = RGB(230, 244, 245);
constexpr COLORREF kTabText = RGB(57, 69, 101);
constexpr ARGB kChosenFill = 0xFF06919D;
constexpr int kTabWidth = 136;
// Design pixels: after a caption, between action buttons pushed apart, from the tabs to a page.
constexpr int kTabTextMargin = 4;
constexpr int kActionGap = 12;
constexpr int kTabToPage = 16;
constexpr int kTextAdd = 372;
constexpr int kTextEdit = 353;
constexpr int kTextDelete = 172;
constexpr int kTextInstrument = 205;
constexpr int kTextUsers = 349;

// Layout sums up the button's image, gap and caption width, so a button must be styled before it
// is laid out.
void StyleActionButton(CMyButton& button, const char16_t* image)
{
    button.SetImage(image, 2, 16, ScaleX(6), ScaleX(4), FALSE);
    button.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    button.drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
}

} // namespace

CSetDlg::CSetDlg() : CDialogEx(129), CFontSet(TRUE)
{
    SetBackgroundColor(kAreaColour, FALSE);
}

BOOL CSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CreateButtons();
    SetFont(g_strUiFontFace, 14, 400, 1);
    CFontSet::textColour = RGB(86, 86, 86);
    // Both pages are created once and afterwards only shown or hidden by ChooseTab.
    m_vexaSetDlg.Create(129, this);
    m_userManageDlg.Create(129, this);
    StyleActionButton(m_btnAdd, u".\\BkPic\\btnew.png");
    StyleActionButton(m_btnEdit, u".\\BkPic\\btedit.png");
    StyleActionButton(m_btnDelete, u".\\BkPic\\btdelete.png");
    StyleTab(m_tabInstrument, u".\\BkPic\\SystemSet.png");
    StyleTab(m_tabUsers, u".\\BkPic\\UserManage.png");
    // Set once the buttons and pages exist; an earlier OnSize would otherwise have Layout move
    // windows that are not there yet.
    m_bLayoutReady = 1;
    Layout();
    SetTabTexts();
    // The first choice finds no earlier tab or page to reset, and it also hides the action
    // buttons.
    ChooseTab(IDC_TAB_INSTRUMENT);
    m_tabInstrument.ShowWindow(SW_SHOW);
    m_tabUsers.ShowWindow(SW_SHOW);
    return TRUE;
}

// The buttons start hidden and without size: Layout gives them their places, and they are shown
// later.
void CSetDlg::CreateButtons()
{
    const CRect none(0, 0, 0, 0);
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    m_btnAdd.Create(Text(kTextAdd), style, none, this, IDC_ADD);
    m_btnEdit.Create(Text(kTextEdit), style, none, this, IDC_EDIT);
    m_btnDelete.Create(Text(kTextDelete), style, none, this, IDC_DELETE);
    m_tabInstrument.Create(Text(kTextInstrument), style, none, this, IDC_TAB_INSTRUMENT);
    m_tabUsers.Create(Text(kTextUsers), style, none, this, IDC_TAB_USERS);
}

// Icon position, text edge and wrapping depend on the language, so RefreshLanguage calls this
// again for both tabs.
void CSetDlg::StyleTab(CMyButton& tab, const char16_t* icon)
{
    const bool english = CLanguageInfo::GetInstance()->GetBeEnglish() != 0;
    tab.roundedLook = 1;
    tab.transparent = 1;
    tab.look.iconPath = icon;
    tab.look.iconFrames = 2;
    const int iconRect[4] = {ScaleX(english ? 10 : 12), ScaleY(18), ScaleX(24), ScaleY(24)};
    std::copy(std::begin(iconRect), std::end(iconRect), tab.look.iconRect);
    // The caption is centred in what is left of the tab beside the icon; an English one breaks
    // into two lines rather than running past the tab's edge.
    const int textLeft = english ? 35 : 40;
    // The left edge feeds TabColumnWidth. The right edge is provisional, as Layout replaces it
    // once the column width is known.
    tab.look.textRect = RECT{ScaleX(textLeft), ScaleY(9), ScaleX(kTabWidth), ScaleY(52)};
    tab.wrapText = english ? 1 : 0;
    // Normal and hovered tabs stay unfilled, which leaves the fill colour set below to the other
    // states.
    tab.look.noFillNormal = 1;
    tab.look.noFillHover = 1;
    tab.look.drawFrame = 0;
    tab.look.cornerRadius = 0;
    std::fill(std::begin(tab.look.fillColours), std::end(tab.look.fillColours), kChosenFill);
    std::fill(std::begin(tab.textColours), std::end(tab.textColours), kTabText);
    // The chosen tab is the disabled one.
    tab.textColours[BUTTON_DISABLED - 1] = 0xFFFFFF;
    // State numbers start at 1 and the array at 0, hence the - 1.
    tab.textColours[BUTTON_PRESSED - 1] = 0xFFFFFF;
    tab.drawFlags = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    tab.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
}

void CSetDlg::StyleActionButtons()
{
    StyleActionButton(m_btnAdd, u".\\BkPic\\btnew.png");
    StyleActionButton(m_btnEdit, u".\\BkPic\\btedit.png");
    StyleActionButton(m_btnDelete, u".\\BkPic\\btdelete.png");
}

// Does not lay out again by itself, so RefreshLanguage calls it before SetTabTexts, which does.
void CSetDlg::SetActionTexts()
{
    m_btnAdd.SetWindowText(Text(kTextAdd));
    m_btnEdit.SetWindowText(Text(kTextEdit));
    m_btnDelete.SetWindowText(Text(kTextDelete));
}

void CSetDlg::SetTabTexts()
{
    m_tabInstrument.SetWindowText(Text(kTextInstrument));
    m_tabUsers.SetWindowText(Text(kTextUsers));
    // A new caption can change the width of the column, and with it the place of the pages.
    if (m_bLayoutReady) {
        Layout();
    }
}

void CSetDlg::ChooseTab(UINT tabId)
{
    CMyButton* tab = tabId == IDC_TAB_USERS        ? &m_tabUsers
                     : tabId == IDC_TAB_INSTRUMENT ? &m_tabInstrument
                                                   : nullptr;
    // An unknown id, or the tab that is already chosen, changes nothing.
    if (tab == nullptr || tab == m_pCurTab) {
        return;
    }
    CDialog* page = tab == &m_tabUsers ? static_cast<CDialog*>(&m_userManageDlg) : &m_vexaSetDlg;
    if (m_pCurPage != nullptr) {
        m_pCurPage->ShowWindow(SW_HIDE);
    }
    // The old tab was disabled while chosen, so it has to be enabled again before it can be
    // clicked.
    if (m_pCurTab != nullptr) {
        m_pCurTab->chosen = FALSE;
        m_pCurTab->EnableButton(TRUE);
    }
    tab->chosen = TRUE;
    tab->tracking = 0;
    // EnableButton(FALSE) cancels the hover tracking; the disabled state is the chosen look.
    tab->EnableButton(FALSE);
    page->ShowWindow(SW_SHOW);
    m_pCurPage = page;
    m_pCurTab = tab;
    // Comes last because it reads the m_pCurPage just set.
    RefreshButtonRow();
}

// Asks for more than RefreshButtonRow does: the user page must be current and also have a window
// that is visible.
bool CSetDlg::IsUserPageShown() const
{
    return m_pCurPage == &m_userManageDlg && m_userManageDlg.GetSafeHwnd() != nullptr &&
           m_userManageDlg.IsWindowVisible();
}

void CSetDlg::RefreshButtonRow()
{
    if (m_btnAdd.GetSafeHwnd() == nullptr) {
        return;
    }
    const int show = m_pCurPage == &m_userManageDlg ? SW_SHOW : SW_HIDE;
    m_btnAdd.ShowWindow(show);
    m_btnEdit.ShowWindow(show);
    m_btnDelete.ShowWindow(show);
}

void CSetDlg::RefreshLanguage()
{
    // Before the dialog is created there is nothing to refresh; OnInitDialog reads the texts in
    // the language of that moment.
    if (m_tabInstrument.GetSafeHwnd() == nullptr) {
        return;
    }
    // Styles come first, as they set the wrapping and the text's left edge, then the action
    // captions, then SetTabTexts, whose layout measures all of these.
    StyleTab(m_tabInstrument, u".\\BkPic\\SystemSet.png");
    StyleTab(m_tabUsers, u".\\BkPic\\UserManage.png");
    StyleActionButtons();
    SetActionTexts();
    SetTabTexts();
    for (CMyButton* button : {&m_btnAdd, &m_btnEdit, &m_btnDelete, &m_tabInstrument, &m_tabUsers}) {
        button->Invalidate();
    }
    m_vexaSetDlg.RefreshLanguage();
    m_userManageDlg.RefreshLanguage();
}

BOOL CSetDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case IDC_TAB_INSTRUMENT:
    case IDC_TAB_USERS:
        ChooseTab(id);
        return TRUE;
    case IDC_ADD:
    case IDC_EDIT:
    case IDC_DELETE:
        // Without the user page in view an action click does nothing, yet it still counts as
        // handled.
        if (IsUserPageShown()) {
            if (id == IDC_ADD) {
                m_userManageDlg.AddUser();
            } else if (id == IDC_EDIT) {
                m_userManageDlg.EditUser();
            } else {
                m_userManageDlg.DeleteUsers();
            }
        }
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

// The tab column is the design's 136 wide unless a caption's longest word (an English caption
// breaks between words) or a whole Chinese caption needs more beside the icon; the pages give way.
int CSetDlg::TabColumnWidth()
{
    int widest = 0;
    for (CMyButton* tab : {&m_tabInstrument, &m_tabUsers}) {
        const CString caption = tab->GetWindowTextString();
        if (tab->wrapText) {
            int start = 0;
            while (start < caption.GetLength()) {
                // Find gives a negative result when no space is left, and the last word then runs
                // to the end of the caption.
                int end = caption.Find(u' ', start);
                end = end < 0 ? caption.GetLength() : end;
                widest = std::max(widest, tab->look.textRect.left +
                                              KitTextWidth(tab->font, caption.Mid(start, end - start)));
                start = end + 1;
            }
        } else {
            widest = std::max(widest, tab->look.textRect.left + KitTextWidth(tab->font, caption));
        }
    }
    // Unscaled, with the text starting at 35, a longest word of 90 needs 35 + 90 + 4 = 129 and the
    // column stays 136; a word of 110 needs 149 and widens it.
    return std::max(ScaleX(kTabWidth), widest + ScaleX(kTabTextMargin));
}

void CSetDlg::Layout()
{
    // Each action button as wide as its icon and caption need, none over the next.
    int lastRight = 0;
    const int designX[3] = {18, 118, 218};
    CMyButton* actions[3] = {&m_btnAdd, &m_btnEdit, &m_btnDelete};
    for (int i = 0; i < 3; ++i) {
        CMyButton& button = *actions[i];
        // Unscaled, if the first button starts at 18 and needs 110, it ends at 128, so the second
        // starts at 128 + 12 = 140 instead of 118.
        const int left = std::max(ScaleX(designX[i]), lastRight + ScaleX(kActionGap));
        const int needed = button.imageX + button.imageWidth + button.textGap +
                           KitTextWidth(button.font, button.GetWindowTextString()) + ScaleX(kTabTextMargin);
        const int width = std::max(ScaleX(72), needed);
        button.MoveWindow(left, ScaleY(7), width, ScaleY(24));
        lastRight = left + width;
    }
    m_nTabWidth = TabColumnWidth();
    for (CMyButton* tab : {&m_tabInstrument, &m_tabUsers}) {
        // TabColumnWidth reads only the left edge, so changing the right one does not make the
        // column grow from one layout to the next.
        tab->look.textRect.right = m_nTabWidth - ScaleX(kTabTextMargin);
    }
    m_tabInstrument.MoveWindow(0, ScaleY(68), m_nTabWidth, ScaleY(60));
    m_tabUsers.MoveWindow(0, ScaleY(68 + 86), m_nTabWidth, ScaleY(60));
    // A column of 136 puts the pages at 136 + 16 = 152; one of 149 puts them at 165. The right
    // edge stays at 152 + 1752 = 1904, so the pages get narrower, and the inner max keeps their
    // width from going negative.
    const int pageLeft = std::max(ScaleX(152), m_nTabWidth + ScaleX(kTabToPage));
    const CRect page(pageLeft, ScaleY(52), std::max(pageLeft, ScaleX(152 + 1752)), ScaleY(52 + 882));
    m_vexaSetDlg.MoveWindow(&page);
    m_userManageDlg.MoveWindow(&page);
    Invalidate();
}

void CSetDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // A minimised window reports a size of zero, for which no layout is made.
    if (m_bLayoutReady && cx > 0 && cy > 0) {
        Layout();
    }
}

BOOL CSetDlg::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area from its canvas, so erasing first would only flicker.
    return TRUE;
}

void CSetDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    CDC& dc = canvas.dc();
    dc.FillSolidRect(&client, kAreaColour);
    CRect band(client.left, client.top, client.right, client.top + ScaleY(kHeaderHeight));
    dc.FillSolidRect(&band, RGB(255, 255, 255));
    const float top = static_cast<float>(ScaleY(52));
    // The white panel behind the tabs is as wide as m_nTabWidth, which is why Layout ends by
    // invalidating the dialog.
    DrawRoundRect(&dc, 0.0f, top, static_cast<float>(m_nTabWidth), static_cast<float>(client.bottom) - top, 0,
                  16, 0, 0, FALSE, 0xFFFFFFFF, 0, TRUE, 0xFFFFFFFF);
    canvas.CopyTo(&paintDC);
}

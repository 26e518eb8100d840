/*
 * Keeps a row of tabs in step with the pages of an owning container, the two joined by the tab's
 * serial number, which doubles as the page id. AddPage makes the tab first, has the owner create a
 * page under its number and takes the tab back if that fails; ClosePage asks the user and then
 * drops both. Tab clicks arrive in OnCommand and close requests in WindowProc, and both end in
 * methods that take a page id. The order of m_tabs is the display order, so code that adds,
 * removes or moves a tab must also place the affected tabs again.
 */
#include "shell/CFileManageDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CPaintDC.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"
#include "shell/CWorkDlg.h"
#include "shell/StandInScreens.h"
#include "workspace/CMiddleDlg.h"

#include <new>

namespace {
constexpr int kTextRunningNoClose = 289;
constexpr int kTextCloseQuestion = 247;
constexpr COLORREF kCaptionColour = RGB(0x00, 0x57, 0x5F);
// WS_VISIBLE is left out, so a new tab can be given its place before it is shown.
constexpr DWORD kFileManageHiddenChild = WS_CHILD | WS_CLIPSIBLINGS;
} // namespace

// These are design pixels until OnCreate scales them. The three tab widths start equal, so
// RelayoutTabs sees no change of width as long as the tabs fit at full size.
CFileManageDlg::CFileManageDlg(CWorkDlg* owner)
    : CDialogEx(129), m_pOwner(owner), m_nXStart(16), m_nRightMargin(293), m_nLargestTabWidth(270),
      m_nCurTabWidth(270), m_nPrevTabWidth(270), m_nTabHeight(38), m_nStripWidth(1443)
{
}

CFileManageDlg::~CFileManageDlg()
{
    // The list holds bare pointers, so the tabs have to be deleted before its nodes are dropped.
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next) {
        delete node->value;
    }
    m_tabs.RemoveAll();
}

int CFileManageDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Each metric is overwritten by its scaled value, so running this a second time would scale it
    // twice.
    m_nXStart = ScaleX(m_nXStart);
    m_nRightMargin = ScaleX(m_nRightMargin);
    m_nLargestTabWidth = ScaleX(m_nLargestTabWidth);
    m_nCurTabWidth = ScaleX(m_nCurTabWidth);
    m_nPrevTabWidth = ScaleX(m_nPrevTabWidth);
    m_nStripWidth = ScaleX(m_nStripWidth);
    m_nTabHeight = ScaleY(m_nTabHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CFileManageDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_logo = LoadStrip(kLogoPath);
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(16), 500, 1);
    textColour = kCaptionColour;
    // From here on OnSize also lays out the tabs; before this it just updates the strip width.
    m_bCreated = 1;
    LayoutTabs();
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next) {
        node->value->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CFileManageDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    // The room for tabs is what remains after the left offset and the right margin. Unscaled, a
    // client 1752 wide leaves 1752 - 293 - 16 = 1443.
    m_nStripWidth = client.Width() - m_nRightMargin - m_nXStart;
    if (m_bCreated) {
        LayoutTabs();
    }
}

// Passing means no more than that the id lies between 0 and the last serial number. Such an id may
// still have no tab, so callers also test the result of FindTab.
int CFileManageDlg::CheckId(int pageId) const
{
    if (pageId < 0) {
        return ID_NEGATIVE;
    }
    return pageId > CMyPageSwitchBt::lastSerialNumber ? ID_ABOVE_COUNTER : ID_OK;
}

CMyPageSwitchBt* CFileManageDlg::GetTabAt(int index) const
{
    CMyPageSwitchBt* const* tab = m_tabs.GetAt(index);
    return tab != nullptr ? *tab : nullptr;
}

CMyPageSwitchBt* CFileManageDlg::FindTab(int pageId) const
{
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next) {
        if (node->value->serialNumber == pageId) {
            return node->value;
        }
    }
    return nullptr;
}

// Gives -1 for a tab that is not in the list. Callers hand the result straight to RemoveAt, so
// they must pass a tab that is listed.
int CFileManageDlg::IndexOf(const CMyPageSwitchBt* tab) const
{
    int index = 0;
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next, ++index) {
        if (node->value == tab) {
            return index;
        }
    }
    return -1;
}

void CFileManageDlg::PlaceTab(CMyPageSwitchBt& tab, int index, int width)
{
    // Tabs sit edge to edge: with a start of 16 and a width of 270, index 2 begins at 16 + 2 * 270
    // = 556.
    tab.MoveWindow(m_nXStart + index * width, 0, width, m_nTabHeight);
    tab.Invalidate();
}

void CFileManageDlg::LayoutTabs()
{
    int index = 0;
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next, ++index) {
        PlaceTab(*node->value, index, m_nLargestTabWidth);
    }
}

// Places the tabs from first onwards, narrowing all of them evenly once they no longer fit at full
// width. Unscaled, a strip of 1443 holds five tabs of 270 (1350); six would need 1620, so each
// becomes 1443 / 6 = 240 wide.
void CFileManageDlg::RelayoutTabs(int first)
{
    const int n = m_tabs.GetCount();
    m_nCurTabWidth = n > 0 && m_nStripWidth < n * m_nLargestTabWidth ? m_nStripWidth / n : m_nLargestTabWidth;
    // A different width shifts the tabs before first as well, so all of them are placed again.
    if (m_nCurTabWidth != m_nPrevTabWidth) {
        first = 0;
    }
    m_nPrevTabWidth = m_nCurTabWidth;
    int moved = 0;
    for (int i = std::max(first, 0); i < n; ++i) {
        PlaceTab(*GetTabAt(i), i, m_nCurTabWidth);
        ++moved;
    }
    // Removing the rightmost tab at an unchanged width leaves nothing to place, so the strip
    // itself has to repaint the spot that was uncovered.
    if (moved == 0) {
        Invalidate();
    }
    CalcTabBandPaintRects();
}

// Treats the whole row of tabs as one child rectangle, tab count times current width, and rebuilds
// the rectangles that OnPaint copies. It therefore has to run after the count and the width are
// settled, which is why RelayoutTabs ends with it.
void CFileManageDlg::CalcTabBandPaintRects()
{
    GetClientRect(&m_paintRegions.clientRect);
    m_paintRegions.childRects.RemoveAll();
    m_paintRegions.AddChildRect(m_nXStart, 0, m_tabs.GetCount() * m_nCurTabWidth, m_nTabHeight);
    m_paintRegions.CalcPaintRects();
}

// Null means there was no memory. A tab whose window could not be created is still returned, only
// unstyled. The control id comes from the serial number, so serial 3 gets 13003.
CMyPageSwitchBt* CFileManageDlg::CreateTab()
{
    auto* tab = new (std::nothrow) CMyPageSwitchBt;
    if (tab == nullptr) {
        return nullptr;
    }
    tab->Create(u"", kFileManageHiddenChild, CRect(0, 0, 0, 0), this,
                kFirstTabId + static_cast<UINT>(tab->serialNumber));
    if (tab->GetSafeHwnd() != nullptr) {
        StyleTab(*tab);
    }
    return tab;
}

void CFileManageDlg::StyleTab(CMyPageSwitchBt& tab)
{
    tab.SetFont(g_strUiFontFace, ScaleMean(16), 400, 1);
    tab.SetImage(u".\\BkPic\\experiment.png", 2, 24, ScaleX(18), ScaleX(10), FALSE);
}

int CFileManageDlg::AddPage(CExperimentData* document, CString caption)
{
    if (document == nullptr) {
        return ADD_NO_DOCUMENT;
    }
    // The tab has to exist before the page, because its serial number is the id the page is
    // created under.
    CMyPageSwitchBt* tab = CreateTab();
    if (tab == nullptr) {
        ShowWarning(u"AddNewPage failed,memory allocate error!");
        return ADD_NO_MEMORY;
    }
    m_tabs.AddTail(tab);
    // Just the new last tab needs placing, unless its arrival changes the width of all.
    RelayoutTabs(m_tabs.GetCount() - 1);
    tab->ShowWindow(SW_SHOW);

    const int pageId = tab->serialNumber;
    if (m_pOwner == nullptr || m_pOwner->AddPage(pageId) != CWorkDlg::ADD_PAGE_OK) {
        ShowWarning(u"页面添加失败1");
        RemoveTab(tab);
        return ADD_NO_PAGE_WINDOW;
    }
    CMiddleDlg* page = m_pOwner->FindPage(pageId);
    if (page == nullptr || page->GetSafeHwnd() == nullptr) {
        ShowWarning(u"页面添加失败2");
        // Here the owner has already accepted the page, so it is withdrawn there before the tab
        // goes.
        m_pOwner->RemovePage(pageId);
        RemoveTab(tab);
        return ADD_PAGE_NOT_FOUND;
    }
    page->SetExperimentData(document);
    page->LoadExperiment(document);
    page->ShowExperimentInfo();
    page->NoteSavedState();
    // A template takes its experiment's name even when the caller passed a caption.
    if (caption.IsEmpty() || document->GetBeTemplateFile()) {
        caption = document->GetExpInfo()->GetExpName();
    }
    NameTab(*tab, caption);
    SelectPage(pageId);
    return ADD_OK;
}

void CFileManageDlg::NameTab(CMyPageSwitchBt& tab, const CString& caption)
{
    tab.SetWindowText(caption);
    tab.SetHoverText(caption);
}

// A tab whose page could not be made goes again, so no tab stands for a page that is not there.
void CFileManageDlg::RemoveTab(CMyPageSwitchBt* tab)
{
    const int index = IndexOf(tab);
    // Cleared before the delete, since SelectPage writes to m_pCurTab and would otherwise reach a
    // freed tab.
    if (tab == m_pCurTab) {
        m_pCurTab = nullptr;
    }
    m_tabs.RemoveAt(index);
    tab->DestroyWindow();
    delete tab;
    // The tabs behind the removed one have moved up by one, so placing starts at its old index.
    RelayoutTabs(index);
}

// The plain refusals come first: last tab, bad id, no container, no current page, current page
// running. The user is asked only when none applies, and nothing is removed until the answer
// allows it.
int CFileManageDlg::ClosePage(int pageId)
{
    if (m_tabs.GetCount() == 1) {
        return CLOSE_LAST_TAB;
    }
    const int idCheck = CheckId(pageId);
    if (idCheck != ID_OK) {
        return idCheck == ID_NEGATIVE ? CLOSE_NEGATIVE_ID : CLOSE_UNKNOWN_ID;
    }
    if (m_pOwner == nullptr || m_pOwner->GetSafeHwnd() == nullptr) {
        return CLOSE_NO_CONTAINER;
    }
    CMiddleDlg* current = m_pOwner->GetCurrentPage();
    if (current == nullptr || current->GetSafeHwnd() == nullptr) {
        return CLOSE_NO_CURRENT_PAGE;
    }
    if (current->IsRunning()) {
        ShowTip(Text(kTextRunningNoClose));
        return CLOSE_PAGE_RUNNING;
    }
    // A changed document asks to be saved instead of whether to close.
    CMiddleDlg* closing = m_pOwner->FindPage(pageId);
    if (closing != nullptr && closing->HasUnsavedChanges()) {
        if (closing->AskToSaveBeforeClose() != CMiddleDlg::CLOSE_GO_ON) {
            return CLOSE_NOT_CONFIRMED;
        }
    } else if (ShowQuery(Text(kTextCloseQuestion)) != IDYES) {
        return CLOSE_NOT_CONFIRMED;
    }
    CMyPageSwitchBt* tab = FindTab(pageId);
    // An id in range that has no tab ends here as CLOSE_OK, with nothing removed.
    if (tab == nullptr) {
        return CLOSE_OK;
    }
    const int index = IndexOf(tab);
    // Remembered now, because m_pCurTab is cleared before the next tab is chosen.
    const BOOL wasCurrent = tab == m_pCurTab;
    if (wasCurrent) {
        m_pCurTab = nullptr;
    }
    m_tabs.RemoveAt(index);
    tab->DestroyWindow();
    delete tab;
    m_pOwner->RemovePage(pageId);
    const int n = m_tabs.GetCount();
    if (wasCurrent && n > 0) {
        // The tab that slid into the gap becomes current, or the new last one if the gap was at
        // the end. Of four tabs, closing index 1 selects the new index 1, and closing index 3
        // selects index 2.
        SelectPage(GetTabAt(index < n ? index : n - 1)->serialNumber);
    }
    RelayoutTabs(index);
    return CLOSE_OK;
}

int CFileManageDlg::SelectPage(int pageId)
{
    const int idCheck = CheckId(pageId);
    if (idCheck != ID_OK) {
        return idCheck;
    }
    if (m_pCurTab != nullptr) {
        m_pCurTab->state = BUTTON_NORMAL;
        m_pCurTab->Invalidate();
    }
    CMyPageSwitchBt* tab = FindTab(pageId);
    if (tab == nullptr) {
        return ID_OK;
    }
    // Hover tracking and the close mark's highlight are dropped before the current-page state is
    // set, so nothing of the mouse's last visit stays on the tab.
    CancelHoverAndLeave(tab->GetSafeHwnd());
    tab->tracking = 0;
    tab->closeHot = 0;
    tab->state = BUTTON_CURRENT_PAGE;
    tab->Invalidate();
    m_pCurTab = tab;
    if (m_pOwner != nullptr) {
        m_pOwner->SelectPage(pageId);
    }
    return ID_OK;
}

// Marks the page's tab as running and brings it to the front of the row. m_pCurTab is a pointer,
// not an index, so the selection is unaffected by the move.
int CFileManageDlg::MarkPageRunning(int pageId)
{
    if (m_tabs.GetCount() == 0) {
        return MARK_NO_TABS;
    }
    CMyPageSwitchBt* first = GetTabAt(0);
    if (first == nullptr) {
        return MARK_NO_FIRST_TAB;
    }
    // A lone tab is marked whatever pageId says, as the id is not checked until after this branch.
    if (m_tabs.GetCount() == 1 || first->serialNumber == pageId) {
        first->running = 1;
        first->Invalidate();
        return MARK_ALREADY_FIRST;
    }
    const int idCheck = CheckId(pageId);
    if (idCheck != ID_OK) {
        return idCheck == ID_NEGATIVE ? MARK_NEGATIVE_ID : MARK_ABOVE_COUNTER;
    }
    CMyPageSwitchBt* tab = FindTab(pageId);
    if (tab == nullptr) {
        return MARK_NO_SUCH_TAB;
    }
    const int oldIndex = IndexOf(tab);
    m_tabs.RemoveAt(oldIndex);
    m_tabs.AddHead(tab);
    tab->running = 1;
    // Only the tabs up to the old position have shifted. Moving the tab at index 3 places indexes
    // 0 to 3 again and leaves 4 onwards where they are.
    for (int i = 0; i <= oldIndex; ++i) {
        PlaceTab(*GetTabAt(i), i, m_nCurTabWidth);
    }
    return MARK_MOVED;
}

// Leaves the tab where MarkPageRunning put it. An id in range without a tab still gives ID_OK.
int CFileManageDlg::ClearPageRunning(int pageId)
{
    const int idCheck = CheckId(pageId);
    if (idCheck != ID_OK) {
        return idCheck;
    }
    if (CMyPageSwitchBt* tab = FindTab(pageId)) {
        tab->running = 0;
        tab->Invalidate();
    }
    return ID_OK;
}

void CFileManageDlg::SetCurrentPageCaptionAndPath(const CString& caption, const CString& path)
{
    if (m_pCurTab != nullptr) {
        NameTab(*m_pCurTab, caption);
        // This is the text IsPathOpen compares against.
        m_pCurTab->ownerText = path;
        m_pCurTab->Invalidate();
    }
}

// Changes the caption alone and leaves the stored path as it is; an id without a tab is ignored.
void CFileManageDlg::SetPageCaption(const CString& caption, int pageId)
{
    if (CMyPageSwitchBt* tab = FindTab(pageId)) {
        NameTab(*tab, caption);
        tab->Invalidate();
    }
}

int CFileManageDlg::SetPagePath(const CString& path, int pageId)
{
    CMyPageSwitchBt* tab = FindTab(pageId);
    if (tab == nullptr) {
        return -1;
    }
    tab->ownerText = path;
    return 0;
}

int CFileManageDlg::IsPathOpen(const CString& path) const
{
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next) {
        if (node->value->ownerText == path) {
            return 1;
        }
    }
    return 0;
}

int CFileManageDlg::IsCaptionUsed(const CString& caption) const
{
    for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next) {
        // The window text is the full caption as NameTab set it, even where the tab draws it
        // shortened.
        if (node->value->GetWindowTextString() == caption) {
            return 1;
        }
    }
    return 0;
}

// Each tab's click is known by the tab that sent it, so no range of ids limits the tabs.
BOOL CFileManageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // For a control's notification lParam is the control's window handle; menus and accelerators
    // send 0 there and go to the base class.
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        const auto sender = reinterpret_cast<HWND>(lParam);
        for (CLinkNode<CMyPageSwitchBt*>* node = m_tabs.head; node != nullptr; node = node->next) {
            if (node->value->GetSafeHwnd() == sender) {
                SelectPage(node->value->serialNumber);
                return TRUE;
            }
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CFileManageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The page id travels in wParam, and the sender gets the eCloseResult back as the message
    // result.
    if (message == CMyPageSwitchBt::kCloseRequest) {
        return ClosePage(static_cast<int>(wParam));
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

CRect CFileManageDlg::LogoRect() const
{
    // Unscaled, the logo runs from 1588 - 105 = 1483 to 1559, where Draw starts the caption's
    // rectangle.
    return CRect(CPoint(ScaleX(1588) - ScaleX(105), ScaleY(2)), CSize(ScaleX(76), ScaleY(40)));
}

BOOL CFileManageDlg::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because Draw fills it on the canvas; a separate erase
    // would flicker.
    return TRUE;
}

void CFileManageDlg::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    KitCanvas canvas(&paintDC, client, false);
    Draw(canvas.dc());
    // The canvas holds the complete picture, but just the rectangles prepared by
    // CalcTabBandPaintRects reach the screen.
    CopyPaintRects(&paintDC, canvas.dc(), m_paintRegions.paintRects, client);
}

void CFileManageDlg::Draw(CDC& dc)
{
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    const CRect logo = LogoRect();
    DrawProgramPicture(dc, m_logo.get(), logo);
    const CRect caption(logo.right, 0, client.right, client.bottom);
    DrawKitText(dc, kProductCaption, caption, font, textColour, kTextCentredLine);
}

int NewExperimentPage(CFileManageDlg* strip)
{
    auto* document = new (std::nothrow) CExperimentData;
    // One branch serves both failures, since deleting a null pointer does nothing.
    if (document == nullptr || strip == nullptr) {
        delete document;
        return -1;
    }
    CPublicInfo* publicInfo = CPublicInfo::GetInstance();
    // Folder and operator are filled in before AddPage, which loads the page from the document.
    document->GetExpInfo()->SetFilePath(publicInfo->GetUserDataSavePath());
    document->GetExpInfo()->SetOperator(publicInfo->GetUserNameW());
    if (strip->AddPage(document, CString()) != CFileManageDlg::ADD_OK) {
        delete document;
        return -1;
    }
    return 0;
}

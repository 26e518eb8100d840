/*
 * Builds windows from numeric templates and runs them modeless or modal. Create and DoModal both
 * choose a style from the template id and go through CreateFromTemplate, which makes the window
 * and sends it WM_INITDIALOG. A modal run then disables the owner and spins a nested Qt event loop
 * until EndDialog stores the result and quits that loop. PreTranslateMessage sees keys before the
 * focused control does: Tab becomes a focus move, Enter and Esc become WM_COMMAND with IDOK or
 * IDCANCEL.
 */
#include "platform/CDialog.h"

#include "platform/QtMessagePump.h"
#include "platform/UiLoop.h"
#include "platform/UiTestKit.h"
#include "platform/WindowRouter.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

// Lives on DoModal's stack. m_loop only borrows it while the loop runs and must never delete it.
struct CDialog::ModalLoop
{
    QEventLoop loop;
};

namespace {

bool IsChildTemplate(UINT id)
{
    return id == 129 || id == 106 || id == 105 || id == 104;
}

// Controls that Tab visits, in creation order, looking into child pages too.
void CollectTabStops(const CWnd* wnd, std::vector<CWnd*>& stops)
{
    // Depth first: a window comes before its own children, and a hidden or disabled one takes its
    // whole subtree out of the order.
    for (CWnd* child : wnd->GetChildren()) {
        if (!child->IsWindowVisible() || !child->IsWindowEnabled()) {
            continue;
        }
        if (child->GetStyle() & WS_TABSTOP) {
            stops.push_back(child);
        }
        CollectTabStops(child, stops);
    }
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog()
{
    if (m_loop) {
        m_loop->loop.quit();
    }
}

DWORD CDialog::TemplateStyle(UINT nIDTemplate)
{
    if (nIDTemplate == 102) {
        return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    }
    if (IsChildTemplate(nIDTemplate)) {
        return WS_CHILD | WS_CLIPCHILDREN;
    }
    if (nIDTemplate == 130) {
        return WS_POPUP | WS_CLIPCHILDREN;
    }
    return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

CSize CDialog::TemplateSize(UINT nIDTemplate)
{
    if (nIDTemplate == 102) {
        return CSize(1024, 700);
    }
    if (IsChildTemplate(nIDTemplate) || nIDTemplate == 130) {
        return CSize(100, 100);
    }
    return CSize(400, 300);
}

BOOL CDialog::CreateFromTemplate(DWORD style, CWnd* pParentWnd)
{
    const CSize size = TemplateSize(m_nIDTemplate);
    CRect rect(0, 0, size.cx, size.cy);
    if (!(style & WS_CHILD)) {
        // Pop-ups start centred on their owner, or on the screen.
        CRect area(0, 0, 1920, 1080);
        if (pParentWnd && pParentWnd->m_hWnd) {
            pParentWnd->GetTopLevelParent()->GetWindowRect(&area);
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // QRect::right() and bottom() name the last pixel inside, while CRect wants the first
            // one outside, hence the + 1.
            area = CRect(screen->availableGeometry().x(), screen->availableGeometry().y(),
                         screen->availableGeometry().right() + 1, screen->availableGeometry().bottom() + 1);
        }
        // A 400 x 300 dialog over an area of 1920 x 1080 starts at (760, 390). Over a smaller
        // owner the offset turns negative and the dialog overhangs evenly.
        rect.OffsetRect(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2);
    }
    if (!CreateEx(0, nullptr, nullptr, style, rect, pParentWnd, 0)) {
        return FALSE;
    }
    SendMessage(WM_INITDIALOG);
    // OnInitDialog has already run by now and may have destroyed the window, so the handle is
    // tested again.
    return m_hWnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    if (pParentWnd) {
        m_pParentWnd = pParentWnd;
    }
    DWORD style = TemplateStyle(nIDTemplate);
    // A child window cannot exist without a live parent, so a page template created alone becomes
    // a pop-up.
    if ((style & WS_CHILD) && !(m_pParentWnd && m_pParentWnd->m_hWnd)) {
        style = (style & ~WS_CHILD) | WS_POPUP;
    }
    BOOL created = FALSE;
    RunOnUiThread([&] { created = CreateFromTemplate(style, m_pParentWnd); });
    return created;
}

INT_PTR CDialog::DoModal()
{
    // The second call, made on the user-interface thread, fails this test and does the real work.
    if (!IsUiThread() && QtMessagePump::Exists()) {
        INT_PTR result = -1;
        RunOnUiThread([&] { result = DoModal(); });
        return result;
    }
    UiInitialize();
    // The top-level window is the one to disable; disabling just the inner parent would leave the
    // rest of its window usable.
    CWnd* owner = m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    if (owner && !owner->m_hWnd) {
        owner = nullptr;
    }
    m_bModal = true;
    // Reset before the window is made, because OnInitDialog may already call EndDialog; the loop
    // is then skipped and that result returned.
    m_bEnded = false;
    m_nModalResult = -1;
    DWORD style = TemplateStyle(m_nIDTemplate);
    // WS_CAPTION consists of two bits, so it is compared as a whole. A page template has no
    // caption and therefore runs modal as a pop-up.
    style = (style & ~WS_CHILD) | ((style & WS_CAPTION) == WS_CAPTION ? 0 : WS_POPUP);
    if (!CreateFromTemplate(style, owner)) {
        m_bModal = false;
        return -1;
    }
    // The owner may be destroyed while the loop runs, so its handle is kept and looked up again
    // afterwards.
    const HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
    // An owner that was already disabled, by an outer modal dialog for instance, is left disabled
    // at the end.
    const bool disableOwner = owner && owner->IsWindowEnabled();
    if (disableOwner) {
        owner->EnableWindow(FALSE);
    }
    if (!m_bEnded && m_hWnd) {
        ShowWindow(SW_SHOW);
        SetActiveWindow();
        UiTestKit::ModalStarted(this);
        ModalLoop loop;
        m_loop = &loop;
        // Showing the window can end the dialog before the loop starts. QEventLoop forgets a
        // quit() made before exec(), so the flag decides.
        if (!m_bEnded) {
            loop.loop.exec();
        }
        m_loop = nullptr;
    }
    // The owner is enabled before the dialog is hidden; otherwise the system would have to
    // activate some other window.
    if (CWnd* stillOwner = WindowRouter::Lookup(ownerHandle); stillOwner && disableOwner) {
        stillOwner->EnableWindow(TRUE);
    }
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    m_bModal = false;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    // With a loop running, DoModal does the hiding and destroying. In a modal run before the loop,
    // the flags set above are enough. A modeless dialog is merely hidden and its window stays
    // alive.
    if (m_loop) {
        m_loop->loop.quit();
    } else if (m_hWnd && !m_bModal) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}
void CDialog::OnOK()
{
    EndDialog(IDOK);
}
void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

void CDialog::OnClose()
{
    // Closing takes the same route as Esc, so an overridden OnCancel decides in both cases.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        return OnInitDialog();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CDialog::MoveFocusByTab(CWnd* from, bool backwards)
{
    std::vector<CWnd*> stops;
    CollectTabStops(this, stops);
    // A dialog without tab stops (one that draws its own fields) keeps Tab for itself.
    if (stops.empty()) {
        return false;
    }
    const auto at = std::find(stops.begin(), stops.end(), from);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t next = backwards ? count - 1 : 0;
    if (at != stops.end()) {
        // Adding count - 1 steps back without a negative remainder: with three stops, going back
        // from index 0 gives (0 + 2) % 3 = 2.
        next = ((at - stops.begin()) + (backwards ? count - 1 : 1)) % count;
    }
    stops[static_cast<size_t>(next)]->SetFocus();
    return true;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Tab and Shift+Tab move the focus between the dialog's controls instead of reaching them
    // as a character, unless the focused control wants the key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && !(GetStyle() & WS_CHILD)) {
        CWnd* target = CWnd::FromHandle(pMsg->hwnd);
        if (!target || (target != this && !IsChild(target))) {
            return FALSE;
        }
        if (target->SendMessage(WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) &
            (DLGC_WANTTAB | DLGC_WANTALLKEYS)) {
            return FALSE;
        }
        return MoveFocusByTab(target, GetKeyState(VK_SHIFT) < 0) ? TRUE : FALSE;
    }
    // The dialog manager: Enter means OK and Esc means Cancel for a top-level dialog, unless
    // the window with the focus wants those keys itself.
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE)) {
        return FALSE;
    }
    if (GetStyle() & WS_CHILD) {
        return FALSE;
    }
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    if (!target || (target != this && !IsChild(target))) {
        return FALSE;
    }
    // A multi-line CEdit with ES_WANTRETURN answers DLGC_WANTALLKEYS for Enter, which keeps that
    // key from pressing OK.
    if (target->SendMessage(WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) & DLGC_WANTALLKEYS) {
        return FALSE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(pMsg->wParam == VK_ESCAPE ? IDCANCEL : IDOK, BN_CLICKED));
    return TRUE;
}

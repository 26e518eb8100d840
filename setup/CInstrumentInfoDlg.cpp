/*
 * Offers the registry's instruments other than demo ones for the run, beside two check boxes and a
 * lid temperature painted as text. ListInstruments fills the combo and a parallel vector of
 * registry indexes. A text set in the combo returns through WindowProc, is looked up in the list
 * and goes to the experiment window as a registry index. The refresh button has the registry scan
 * again, refills the list, restores the choice by its text and then tells the window one level
 * higher. Since choices are found by text, entries and searches must both be built by
 * FormatInstrumentName.
 */
#include "setup/CInstrumentInfoDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/ScreenScale.h"
#include "controls/tagDesignRect.h"
#include "external/devora/CInstancePCR.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/devora/DevoraTypes.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "setup/InfoPanePainting.h"

namespace {

constexpr DWORD kInstrumentInfoHiddenChild = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS;
constexpr int kInstrumentListTag = 1;
// Design pixels kept between a control and the pane's right edge.
constexpr int kPaneInset = 20;

void StyleCheckBox(CMyCheckButton& box)
{
    box.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    box.SetImage(u".\\BkPic\\check.png", 4, ScaleX(40), FALSE);
    // Styling also ticks the box, so running it again after the user has cleared the box would
    // lose that choice.
    box.checked = 1;
}

} // namespace

int ListInstruments(CMyNewCb& combo, std::vector<int>& registryIndex)
{
    combo.SetText(CString(), FALSE, TRUE);
    combo.list.ResetContent();
    registryIndex.clear();
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    const int count = registry != nullptr ? registry->GetInstanceCount() : 0;
    for (int i = 0; i < count; ++i) {
        CInstancePCR* instance = registry->GetInstancePCR(i);
        // A skipped instrument goes into neither the list nor the vector, which keeps the two
        // aligned. With a demo instrument followed by A and B, the list holds A and B, the vector
        // holds 1 and 2, and the returned count is 3.
        if (instance == nullptr || instance->IsDemo() != FALSE) {
            continue;
        }
        CString name;
        instance->GetName(&name);
        combo.list.AddString(FormatInstrumentName(name, instance->GetSN()), FALSE);
        registryIndex.push_back(i);
    }
    return count;
}

int InstrumentStatusTip(int status)
{
    // Only these four statuses have a tip, and their text ids are not consecutive. The 0 for the
    // rest also serves as false in the caller's condition.
    switch (status) {
    case eInstanceError4:
        return TextId(479);
    case eInstanceError5:
        return TextId(480);
    case eInstanceError6:
        return TextId(482);
    case eInstanceError7:
        return TextId(483);
    default:
        return 0;
    }
}

CString FormatInstrumentName(const CString& name, const CString& sn)
{
    // Without a serial number no empty brackets are added. Name A with serial 12 gives A(12).
    if (sn.IsEmpty()) {
        return name;
    }
    CString entry;
    entry.Format(u"%s(%s)", name, sn);
    return entry;
}

CInstrumentInfoDlg::CInstrumentInfoDlg() : CDialogEx(129)
{
    // Set before any window exists, so the options already read as ticked ahead of OnInitDialog.
    m_chkLid.checked = 1;
    m_chkTempControl.checked = 1;
}

int CInstrumentInfoDlg::ControlColumn() const
{
    // OnEraseBkgnd ends its captions 2 design pixels before this column, at 268 or 238, with
    // numbers of its own. A change here needs one there too.
    return IsEnglish() ? 270 : 240;
}

BOOL CInstrumentInfoDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    const CRect none(0, 0, 0, 0);
    m_cbInstrument.Create(nullptr, nullptr, kInstrumentInfoHiddenChild, none, this, IDC_INSTRUMENTS);
    m_btnRefresh.Create(CString(), kInstrumentInfoHiddenChild, none, this, IDC_REFRESH);
    m_chkLid.Create(CString(), kInstrumentInfoHiddenChild | BS_OWNERDRAW, none, this, IDC_LID);
    m_chkTempControl.Create(CString(), kInstrumentInfoHiddenChild | BS_OWNERDRAW, none, this,
                            IDC_TEMP_CONTROL);
    // Layout and SetEditMode leave the controls alone until this is set, so it follows the Create
    // calls and precedes the first Layout.
    m_bInitialised = 1;
    StyleControls();
    FillInstrumentList();
    Layout();
    m_btnRefresh.SetWindowText(Text(474));
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_cbInstrument, &m_btnRefresh, &m_chkLid, &m_chkTempControl}) {
        control->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CInstrumentInfoDlg::StyleControls()
{
    StyleCheckBox(m_chkLid);
    // SetEditMode does not enable this box again, so it only displays its ticked state.
    m_chkLid.EnableWindow(FALSE);
    StyleCheckBox(m_chkTempControl);
    StyleInfoField(m_cbInstrument);
    m_cbInstrument.readOnly = 1;
    m_cbInstrument.setNotify = 1;
    // WindowProc acts on a text message only if it carries this tag; without it a choice would not
    // reach OnInstrumentChosen.
    m_cbInstrument.controlTag = kInstrumentListTag;
    m_cbInstrument.rightMargin = ScaleX(44);
    m_cbInstrument.list.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_cbInstrument.UpdateTextMetrics();
    StyleInfoButton(m_btnRefresh);
}

void CInstrumentInfoDlg::Layout()
{
    if (m_bInitialised == 0) {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int x0 = ControlColumn();
    m_cbInstrument.MoveWindow(DesignRect(x0, 131, 450, 40));
    // Inside the pane's rounded frame, however narrow the screen makes the pane.
    m_btnRefresh.MoveWindow(
        CRect(ScaleX(x0 + 460), ScaleY(131), client.right - ScaleX(kPaneInset), ScaleY(171)));
    m_chkLid.MoveWindow(DesignRect(x0, 221, 40, 20));
    m_chkTempControl.MoveWindow(DesignRect(x0, 301, 40, 20));
    Invalidate();
}

int CInstrumentInfoDlg::FillInstrumentList()
{
    return ListInstruments(m_cbInstrument, m_arrRegistryIndex);
}

int CInstrumentInfoDlg::RegistryIndexAt(int position) const
{
    // Callers may pass -1 for no choice without checking first. With indexes 1 and 2 stored,
    // position 0 gives 1 and position 2 gives -1.
    return position >= 0 && position < static_cast<int>(m_arrRegistryIndex.size())
               ? m_arrRegistryIndex[position]
               : -1;
}

void CInstrumentInfoDlg::SelectByText(const CString& text)
{
    const int position = text.IsEmpty() ? -1 : m_cbInstrument.list.FindString(text);
    m_cbInstrument.SetCurSel(position, TRUE, FALSE);
}

void CInstrumentInfoDlg::SelectInstrument(const CString& name, const CString& sn)
{
    const int wanted = m_cbInstrument.list.FindString(FormatInstrumentName(name, sn));
    const CString current = m_cbInstrument.GetText();
    const int shown = current.IsEmpty() ? -1 : m_cbInstrument.list.FindString(current);
    // Both sides are compared as list positions, an empty combo counting as -1. Asking for the
    // instrument already shown therefore does not set the selection again.
    if (wanted != shown) {
        m_cbInstrument.SetCurSel(wanted, TRUE, FALSE);
    }
}

void CInstrumentInfoDlg::RefreshInstrumentList()
{
    // Read before the refill, which empties the combo. The text is kept rather than the position
    // because positions can shift. Unlike OnRefresh, this neither makes the registry scan again
    // nor sends a message.
    const CString remembered = m_cbInstrument.GetText();
    FillInstrumentList();
    SelectByText(remembered);
}

int CInstrumentInfoDlg::RefreshLanguage()
{
    m_btnRefresh.SetWindowText(Text(474));
    SetFaceName(g_strUiFontFace);
    m_cbInstrument.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_cbInstrument.list.SetFont(g_strUiFontFace, ScaleMean(18), 400, 1);
    m_cbInstrument.UpdateTextMetrics();
    Layout();
    return 0;
}

int CInstrumentInfoDlg::SetEditMode(int newMode)
{
    if (std::exchange(mode, newMode) == newMode) {
        return 1;
    }
    // The mode is already stored here; an unknown mode or a pane without controls changes nothing
    // else.
    if (newMode < 0 || newMode > 3 || m_bInitialised == 0) {
        return 0;
    }
    // Modes 0 and 3 allow a choice, 1 and 2 lock it. This differs from the experiment pane, where
    // mode 0 leaves the fields as they are.
    const bool enable = newMode == 0 || newMode == 3;
    m_cbInstrument.SetEnable(enable);
    m_btnRefresh.EnableButton(enable ? TRUE : FALSE);
    m_chkTempControl.EnableWindow(enable ? TRUE : FALSE);
    m_cbInstrument.Invalidate();
    return 0;
}

void CInstrumentInfoDlg::SetLidTemperature(float temperature)
{
    m_fLidTemperature = temperature;
    // The temperature is painted with the background, so a new value needs a repaint. Before the
    // window exists it is only stored and appears with the first painting.
    if (GetSafeHwnd() != nullptr) {
        Invalidate();
    }
}

int CInstrumentInfoDlg::OnInstrumentChosen()
{
    const CString text = m_cbInstrument.GetText();
    const int position = text.IsEmpty() ? -1 : m_cbInstrument.list.FindString(text);
    // The path is text, list position, registry index, instrument. If a demo instrument comes
    // first in the registry, the first list entry is position 0 but index 1.
    const int index = RegistryIndexAt(position);
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    CInstancePCR* instance = index >= 0 && registry != nullptr ? registry->GetInstancePCR(index) : nullptr;
    if (instance != nullptr) {
        // The tip only informs; the choice is sent on below whatever the status is.
        if (const int tip = InstrumentStatusTip(instance->GetInstanceStatus())) {
            ShowTip(CLanguageInfo::GetInstance()->GetText(tip));
        }
    }
    CWnd* page = GetParent();
    CWnd* window = page != nullptr ? page->GetParent() : nullptr;
    if (window != nullptr) {
        // Sent with -1 too, when nothing usable is chosen, so the receiver has to cast wParam back
        // to int before testing it.
        window->SendMessage(WM_INSTRUMENT_CHOSEN, static_cast<WPARAM>(index), 0);
    }
    Invalidate();
    return 0;
}

void CInstrumentInfoDlg::OnRefresh()
{
    const CString remembered = m_cbInstrument.GetText();
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
    // A failed scan returns before the list is emptied, so the entries and the choice stay and no
    // message goes out.
    if (registry == nullptr || registry->Reinitialize(0) == FALSE) {
        return;
    }
    FillInstrumentList();
    SelectByText(remembered);
    CWnd* page = GetParent();
    CWnd* window = page != nullptr ? page->GetParent() : nullptr;
    CWnd* container = window != nullptr ? window->GetParent() : nullptr;
    if (container != nullptr) {
        // Sent last, when the list is refilled and the earlier choice has been looked up again.
        container->SendMessage(WM_INSTRUMENT_LIST_CHANGED, 0, 0);
    }
}

BOOL CInstrumentInfoDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int right = IsEnglish() ? 268 : 238;
    CString lid;
    lid.Format(u"%.2lf℃", static_cast<double>(m_fLidTemperature));
    // The temperature starts 50 design pixels right of the control column, which leaves 10 after
    // the 40 wide lid box, and shares the box's rows 221 to 241.
    const int lidLeft = IsEnglish() ? 320 : 290;
    PaintInfoPane(*pDC, client, Text(22),
                  {{Text(23), CRect(48, 138, right, 165)},
                   {Text(24), CRect(48, 218, right, 245)},
                   {Text(25), CRect(48, 298, right, 325)},
                   {lid, CRect(lidLeft, 221, 440, 241)}},
                  font);
    return TRUE;
}

void CInstrumentInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

BOOL CInstrumentInfoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == IDC_REFRESH) {
        OnRefresh();
        return TRUE;
    }
    // Clicks on the two boxes count as handled here and set off nothing else in the pane.
    if ((id == IDC_LID || id == IDC_TEMP_CONTROL) && HIWORD(wParam) == BN_CLICKED) {
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

LRESULT CInstrumentInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CMyNewEdit::kTextSet && static_cast<int>(wParam) == kInstrumentListTag) {
        return OnInstrumentChosen();
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

/*
 * Draws a popup card over the work area and takes a number of cycles in an edit field. The sizes
 * are held in design units and scaled once in OnCreate, and PanelRect centres the card from them.
 * Layout places the controls and DrawCaptions the texts from that same rectangle, so both keep in
 * step when the window is resized. Enter and the OK button both lead to Accept, which closes the
 * dialog with IDOK only after the entry has been read and the new total has passed
 * CheckAddedCycles.
 */
#include "workspace/CAddCycleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/NumberEntry.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/GdiDefs.h"
#include "platform/WindowDefs.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {
constexpr int kFontSize = 16;
constexpr COLORREF kTextColour = 0x654539;
constexpr int kAddCycleTextTitle = 46;
constexpr int kTextToAdd = 439;
constexpr int kTextCurrentCycles = 440;
constexpr int kAddCycleTextSegment = 441;
constexpr int kTextOutOfRange = 438;
constexpr int kTextOk = 149;
constexpr int kAddCycleTextCancel = 150;
constexpr UINT kLeftOneLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr ARGB kAddCycleEditBorders[4] = {0xFFD8D8D8, 0xFF06919D, 0xFF06919D, 0xFFD8D8D8};
constexpr ARGB kAddCycleEditBacks[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF7F7F7};

} // namespace

// The cycle count is a copy taken when the dialog is made; the caption and the limit check both
// use it, so cycles added elsewhere in the meantime do not show here.
CAddCycleDlg::CAddCycleDlg(tagSegEditPara para, CWnd* parent)
    : CDialogEx(kTemplate, parent), m_strSegName(para.strSegName), m_nCycleNum(para.nCycleNum)
{
}

int CAddCycleDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Scaled in place, so this may run only once per dialog. The extra width comes first because
    // the panel adds its scaled value: at scale 1 an English panel is 330 + 52 = 382 wide.
    m_nExtraWidth = ScaleX(m_nExtraWidth);
    m_nPanelWidth = ScaleX(m_nPanelWidth) + (IsEnglish() ? m_nExtraWidth : 0);
    m_nPanelHeight = ScaleY(m_nPanelHeight);
    m_nTitleHeight = ScaleY(m_nTitleHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CAddCycleDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);
    const CRect none(0, 0, 0, 0);
    m_ok.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_OK);
    m_cancel.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, IDC_CANCEL);
    m_count.Create(nullptr, nullptr, WS_CHILD | WS_TABSTOP, none, this, IDC_COUNT);
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(kFontSize), FW_NORMAL, 1);
    CFontSet::textColour = kTextColour;
    StyleOkCancelButtons(m_ok, m_cancel, kFontSize);
    m_count.SetFont(g_strUiFontFace, ScaleMean(kFontSize), FW_NORMAL, 1);
    std::copy(std::begin(kAddCycleEditBorders), std::end(kAddCycleEditBorders), m_count.borderColours);
    std::copy(std::begin(kAddCycleEditBacks), std::end(kAddCycleEditBacks), m_count.backColours);
    // OnSize leaves Layout alone until this is set, because a size message can arrive before the
    // three controls exist.
    m_bCreated = 1;
    Layout();
    m_ok.SetWindowText(Text(kTextOk));
    m_cancel.SetWindowText(Text(kAddCycleTextCancel));
    m_ok.ShowWindow(SW_SHOW);
    m_cancel.ShowWindow(SW_SHOW);
    m_count.ShowWindow(SW_SHOW);
    m_count.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE could move it away
    // from the count field.
    return FALSE;
}

CRect CAddCycleDlg::PanelRect() const
{
    CRect client;
    GetClientRect(&client);
    const int left = client.left + (client.Width() - m_nPanelWidth) / 2;
    const int top = client.top + (client.Height() - m_nPanelHeight) / 2;
    return CRect(left, top, left + m_nPanelWidth, top + m_nPanelHeight);
}

void CAddCycleDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_bCreated) {
        Layout();
    }
}

void CAddCycleDlg::Layout()
{
    const CRect panel = PanelRect();
    const int e = IsEnglish() ? m_nExtraWidth : 0;
    // In English the field and the buttons move right by the width the captions gain: at scale 1,
    // x lies 127 from the card's edge without it and 127 + 52 = 179 with it.
    const int x = panel.left + ScaleX(127) + e;
    m_count.MoveWindow(x, panel.top + ScaleY(190), ScaleX(180), ScaleY(40));
    const int buttonY = panel.top + ScaleY(192) + ScaleY(60);
    m_ok.MoveWindow(x, buttonY, ScaleX(90), ScaleY(40));
    m_cancel.MoveWindow(x + ScaleX(90) + ScaleX(12), buttonY, ScaleX(90), ScaleY(40));
    SplitAroundChildren(*this, *this, {&m_ok, &m_cancel, &m_count});
}

void CAddCycleDlg::DrawCaptions(CDC& dc, const CRect& panel)
{
    const int e = IsEnglish() ? m_nExtraWidth : 0;
    // Turns design coordinates inside the card into client ones. The extra widens the right edge
    // alone, which gives a caption more room; the two values must therefore shift their left edge
    // themselves.
    auto at = [&panel](int x, int y, int x2, int y2, int extra) {
        return CRect(panel.left + ScaleX(x), panel.top + ScaleY(y), panel.left + ScaleX(x2) + extra,
                     panel.top + ScaleY(y2));
    };
    DrawKitText(dc, Text(kAddCycleTextSegment), at(18, 70, 124, 110, e), font, textColour, kLeftOneLine);
    CRect name = at(127, 70, 306, 110, e);
    name.left += e;
    DrawKitText(dc, m_strSegName, name, font, textColour, kLeftOneLine | DT_END_ELLIPSIS);
    DrawKitText(dc, Text(kTextCurrentCycles), at(18, 130, 124, 170, e), font, textColour, kLeftOneLine);
    CString cycles;
    cycles.Format(u"%d", m_nCycleNum);
    CRect count = at(127, 130, 306, 170, e);
    count.left += e;
    DrawKitText(dc, cycles, count, font, textColour, kLeftOneLine);
    DrawKitText(dc, Text(kTextToAdd), at(18, 190, 124, 226, e), font, textColour, kLeftOneLine);
}

BOOL CAddCycleDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = PanelRect();
    look.titleHeight = m_nTitleHeight;
    look.cornerRadius = static_cast<float>(m_nCornerRadius);
    look.borderWidth = 1.0f;
    look.title = Text(kAddCycleTextTitle);
    look.titleFont = &font;
    look.titleColour = 0xFFFFFF;
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects,
                   [this, &look](CDC& dc) { DrawCaptions(dc, look.card); });
    return TRUE;
}

// The sum is taken in 64 bits: an entry read as INT_MAX must be refused, not wrap around.
int CAddCycleDlg::CheckAddedCycles(int current, int count)
{
    const std::int64_t total = static_cast<std::int64_t>(current) + count;
    return total < kMinCycleCount || total > kMaxCycleCount ? kTextOutOfRange : 0;
}

void CAddCycleDlg::Accept()
{
    int count = 0;
    if (!ReadIntegerOrWarn(Text(kTextToAdd), m_count.GetText(), AnyWholeNumber(), count, CString())) {
        return;
    }
    if (CheckAddedCycles(m_nCycleNum, count) != 0) {
        // The translated text serves as the format string, so it must take two integers, the lower
        // limit first.
        CString message;
        message.Format(Text(kTextOutOfRange), kMinCycleCount, kMaxCycleCount);
        ShowWarning(message);
        return;
    }
    // Set only on this path, so GetCountToAdd stays 0 after a cancel.
    m_nCountToAdd = count;
    EndDialog(IDOK);
}

// Reached by Enter; the base class version would close the dialog without reading the entry.
void CAddCycleDlg::OnOK()
{
    Accept();
}

BOOL CAddCycleDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_OK:
        Accept();
        return TRUE;
    case IDC_CANCEL:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

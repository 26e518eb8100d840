/*
 * Gives a family of modal dialogs a shared look: one centred panel with a title bar, plus Save and
 * Cancel handling. Sizes pass from the design values in m_frame to pixels in OnCreate, and
 * PanelRect turns those pixels into the rectangle that placing, drawing and background painting
 * all use. A derived dialog calls InitFrame first, then creates and places its controls, and
 * supplies OnSave. The two free functions at the end pick font sizes by interface language.
 */
#include "analysis/CParamPopupDlg.h"

#include "controls/CMyLstCtrl.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "platform/CDC.h"
#include "platform/CWnd.h"

namespace {

constexpr int kParamPopupTextSave = 148;
constexpr int kParamPopupTextCancel = 150;

} // namespace

CParamPopupDlg::CParamPopupDlg(const tagFrame& frame) : CDialogEx(kTemplate), m_frame(frame) {}

int CParamPopupDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Scaled before the base call so that the pixel sizes are ready for anything that asks for
    // PanelRect during creation. Until then they are 0, and a later change to these m_frame sizes
    // has no effect.
    m_nPanelWidth = ScaleX(m_frame.nWidth);
    m_nPanelHeight = ScaleY(m_frame.nHeight);
    m_nTitleHeight = ScaleY(m_frame.nTitleHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

void CParamPopupDlg::InitFrame(int fontSize, int englishFontSize)
{
    CoverWorkArea(*this);
    CFontSet::SetFont(g_strUiFontFace, ScaleMean(IsEnglishInterface() ? englishFontSize : fontSize),
                      FW_NORMAL, 1);
    CFontSet::textColour = kTextColour;
}

CRect CParamPopupDlg::PanelRect() const
{
    return CentredCard(*this, m_nPanelWidth, m_nPanelHeight);
}

void CParamPopupDlg::Place(CWnd& child, int x, int y, int width, int height)
{
    PlaceOnCard(child, PanelRect(), x, y, width, height);
}

void CParamPopupDlg::PaintAround(std::initializer_list<const CWnd*> children)
{
    SplitAroundChildren(*this, *this, children);
}

// The right and bottom arguments are edges measured from the panel's corner, not a width and
// height. At scale 1 with the panel at (100, 50), the arguments 10, 20, 110, 60 give (110, 70,
// 210, 110).
CRect CParamPopupDlg::OnPanel(const CRect& panel, int left, int top, int right, int bottom) const
{
    return CRect(panel.left + ScaleX(left), panel.top + ScaleY(top), panel.left + ScaleX(right),
                 panel.top + ScaleY(bottom));
}

void CParamPopupDlg::CreateSaveCancel(CMyButton& save, UINT saveId, CMyButton& cancel, UINT cancelId,
                                      int fontSize)
{
    m_nSaveId = saveId;
    m_nCancelId = cancelId;
    // Both buttons start with an empty rectangle, so the derived dialog must still give them a
    // position and size, for example through Place.
    const CRect none(0, 0, 0, 0);
    save.Create(u"保存", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, none, this, saveId);
    cancel.Create(u"取消", WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, none, this, cancelId);
    StyleOkCancelButtons(save, cancel, fontSize);
    save.SetWindowText(Text(kParamPopupTextSave));
    cancel.SetWindowText(Text(kParamPopupTextCancel));
}

void CParamPopupDlg::DrawPanelExtras(CDC&, const CRect&) {}

BOOL CParamPopupDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Both stored ids stay 0 until CreateSaveCancel runs; the test for 0 keeps a command with id 0
    // from matching them.
    if (id != 0 && id == m_nSaveId) {
        OnSave();
        return TRUE;
    }
    if (id != 0 && id == m_nCancelId) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CParamPopupDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = PanelRect();
    look.titleHeight = m_nTitleHeight;
    // The corner radius and border widths are passed on as design values, unlike the title height,
    // which OnCreate has already scaled.
    look.cornerRadius = static_cast<float>(m_frame.nCornerRadius);
    look.borderWidth = static_cast<float>(m_frame.nBorderWidth);
    look.titleBorder = m_frame.argbTitleBorder;
    look.titleBorderWidth = static_cast<float>(m_frame.nTitleBorderWidth);
    look.title = Text(m_frame.nTitleTextId);
    look.titleFont = &font;
    look.titleColour = 0xFFFFFF;
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects,
                   [this, &look](CDC& dc) { DrawPanelExtras(dc, look.card); });
    // TRUE tells Windows the background is done, so it does not erase over the painted card.
    return TRUE;
}

bool IsEnglishInterface()
{
    return CLanguageInfo::GetInstance()->GetBeEnglish() != FALSE;
}

void StyleParamGrid(CMyLstCtrl& grid, int titleSize, int titleSizeEnglish)
{
    const bool english = IsEnglishInterface();
    const int title = ScaleMean(english ? titleSizeEnglish : titleSize);
    const int cells = ScaleMean(english ? 17 : 16);
    grid.SetHeaderFont(g_strUiFontFace, title, FW_NORMAL, 1);
    grid.SetTitleFont(g_strUiFontFace, title, FW_BOLD, 1);
    grid.SetEditFont(g_strUiFontFace, cells, FW_NORMAL, 1);
    grid.SetFont(g_strUiFontFace, cells, FW_NORMAL, 1);
    // The SetFont calls carry no colour, so it is set separately, to the same value InitFrame
    // gives the dialog.
    grid.textColour = CParamPopupDlg::kTextColour;
    // A square frame: the panel is not painted beneath the grid, so rounded corners would show
    // nothing there.
    grid.m_bRoundedLook = 0;
}

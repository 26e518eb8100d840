/*
 * Shows a modal message box as a card over the work area and hands back the button the user chose.
 * ShowTipOfType fills in text and kind on a local box and runs it; OnCreate scales the sizes, then
 * OnInitDialog creates the children, places them and fits the text to its label. The kind decides
 * the icon, the captions, the button places and what each button returns, so a new kind has to be
 * added in all of those. The answer travels through the result member, which OnCommand sets before
 * the box closes.
 */
#include "controls/CMyGeneTipDlg.h"

#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/WindowDefs.h"

#include <algorithm>

namespace {

constexpr int kTextCancel = 150;
constexpr int kTextSave = 1594;
constexpr int kTextDontSave = 1595;

const char16_t* IconPath(int kind)
{
    switch (kind) {
    case 1:
        return u".\\BkPic\\normaltip.png";
    case 2:
    case CMyGeneTipDlg::kKindSaveQuestion:
        return u".\\BkPic\\querytip.png";
    case 3:
        return u".\\BkPic\\warningtip.png";
    default:
        return nullptr;
    }
}

} // namespace

CMyGeneTipDlg::CMyGeneTipDlg(CWnd* parent) : CDialogEx(130, parent) {}

// The designed sizes are overwritten by their scaled values, so this has to happen once, before
// OnInitDialog reads them for the layout and the fonts.
int CMyGeneTipDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    cardWidth = ScaleX(cardWidth);
    cardHeight = ScaleY(cardHeight);
    titleHeight = ScaleY(titleHeight);
    textFontSize = ScaleMean(textFontSize);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CMyGeneTipDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // CardRect centres the card in this window, so the window takes its full size before Layout
    // runs.
    CoverWorkArea(*this);

    const CRect none(0, 0, 0, 0);
    // No tab stops: the focus stays on the box, so Esc and Enter reach it.
    firstButton.Create(u"确定", WS_CHILD | WS_CLIPSIBLINGS, none, this, kFirstButtonId);
    secondButton.Create(u"取消", WS_CHILD | WS_CLIPSIBLINGS, none, this, kSecondButtonId);
    thirdButton.Create(u"取消", WS_CHILD | WS_CLIPSIBLINGS, none, this, kThirdButtonId);
    textLabel.Create(u"", WS_CHILD, none, this, kTextId);
    iconLabel.Create(u"", WS_CHILD, none, this, kIconId);

    CFontSet::textColour = 0xFFFFFF;
    SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
    StyleOkCancelButtons(firstButton, secondButton, 18);
    StyleOkCancelButtons(firstButton, thirdButton, 18);

    // Font, text and Layout all come before FitText, which measures with the label's own font and
    // compares with its laid-out width.
    StyleCardText(textLabel, textFontSize, textFlags);
    textLabel.SetWindowText(text);
    iconLabel.backColour = 0xFFFFFF;
    if (const char16_t* icon = IconPath(kind)) {
        iconLabel.SetImage(icon, 0, 0, 0, FALSE, 1);
    }

    Layout();
    if (kind == kKindSaveQuestion) {
        firstButton.SetWindowText(Text(kTextSave));
        secondButton.SetWindowText(Text(kTextDontSave));
        thirdButton.SetWindowText(Text(kTextCancel));
    } else {
        firstButton.SetWindowText(Text(kind == 2 ? 151 : 149));
        secondButton.SetWindowText(Text(kind == 2 ? 152 : 150));
    }
    FitText();

    textLabel.ShowWindow(SW_SHOW);
    iconLabel.ShowWindow(SW_SHOW);
    if (kind == 1 || kind == 2 || kind == 3 || kind == kKindSaveQuestion) {
        firstButton.ShowWindow(SW_SHOW);
    }
    if (kind == 2 || kind == kKindSaveQuestion) {
        secondButton.ShowWindow(SW_SHOW);
    }
    if (kind == kKindSaveQuestion) {
        thirdButton.ShowWindow(SW_SHOW);
    }
    SetFocus();
    // FALSE tells the dialog manager that the focus has been set here, so it does not move it to a
    // control.
    return FALSE;
}

CRect CMyGeneTipDlg::CardRect() const
{
    return CentredCard(*this, cardWidth, cardHeight);
}

void CMyGeneTipDlg::Layout()
{
    const CRect card = CardRect();
    // The icon is drawn to its label's size: a square in the middle of the designed box keeps it
    // round on a screen scaled more across than down.
    const int side = std::min(ScaleX(60), ScaleY(61));
    // With a scale of 2 across and 1 down the box is 120 by 61, the side 61, and the icon moves
    // right by (120 - 61) / 2 = 29 to stay centred.
    iconLabel.MoveWindow(card.left + ScaleX(56) + (ScaleX(60) - side) / 2,
                         card.top + ScaleY(180) + (ScaleY(61) - side) / 2, side, side);
    PlaceOnCard(textLabel, card, 156, 138, 290, 150);
    // Places step by 114, a button 90 wide and a gap of 24, and fill from the right: the last
    // button is at 342 for every kind.
    if (kind == kKindSaveQuestion) {
        PlaceOnCard(firstButton, card, 114, 356, 90, 40);
        PlaceOnCard(secondButton, card, 228, 356, 90, 40);
        PlaceOnCard(thirdButton, card, 342, 356, 90, 40);
    } else if (kind == 2) {
        PlaceOnCard(firstButton, card, 228, 356, 90, 40);
        PlaceOnCard(secondButton, card, 342, 356, 90, 40);
    } else {
        PlaceOnCard(firstButton, card, 342, 356, 90, 40);
    }

    if (kind == kKindSaveQuestion) {
        SplitAroundChildren(*this, *this, {&textLabel, &firstButton, &secondButton, &thirdButton});
    } else if (kind == 2) {
        SplitAroundChildren(*this, *this, {&textLabel, &firstButton, &secondButton});
    } else if (kind == 1 || kind == 3) {
        SplitAroundChildren(*this, *this, {&textLabel, &firstButton});
    } else {
        SplitAroundChildren(*this, *this, {&textLabel});
    }
}

// Tries three ways in turn: the font set in OnInitDialog, then a size of 19, and last, drawing
// over several lines when even that is too wide.
void CMyGeneTipDlg::FitText()
{
    CRect area;
    textLabel.GetClientRect(&area);
    CDC* dc = textLabel.GetDC();
    const auto width = [&](CFont& f) {
        CFont* old = dc->SelectObject(&f);
        const int cx = dc->GetTextExtent(text).cx;
        dc->SelectObject(old);
        return cx;
    };
    if (width(textLabel.font) > area.Width()) {
        textLabel.SetFont(g_strUiFontFace, ScaleMean(19), 400, 1);
        if (width(textLabel.font) > area.Width()) {
            textLabel.singleLine = 0;
            textLabel.drawFlags = 0x82014;
        }
    }
    textLabel.ReleaseDC(dc);
}

BOOL CMyGeneTipDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = CardRect();
    look.titleHeight = titleHeight;
    look.cornerRadius = static_cast<float>(cornerRadius);
    look.title = Text(147);
    look.titleFont = &font;
    look.titleColour = CFontSet::textColour;
    look.separatorY = ScaleY(331);
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects);
    return TRUE;
}

// The result is stored before the box is closed, because ShowTipOfType returns it and not the
// value of DoModal. A command left to the base class keeps the initial IDCANCEL.
BOOL CMyGeneTipDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kFirstButtonId:
        result = kind == 2 || kind == kKindSaveQuestion ? IDYES : IDOK;
        OnOK();
        return TRUE;
    case kSecondButtonId:
        result = kind == kKindSaveQuestion ? IDNO : IDCANCEL;
        if (kind == kKindSaveQuestion) {
            EndDialog(IDNO);
        } else {
            OnCancel();
        }
        return TRUE;
    case kThirdButtonId:
        result = IDCANCEL;
        OnCancel();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

int ShowTipOfType(CWnd* parent, CString text, int kind)
{
    CMyGeneTipDlg box(parent);
    box.text = text;
    box.kind = kind;
    box.DoModal();
    return box.result;
}

int ShowTip(CString text)
{
    return ShowTipOfType(nullptr, text, 1);
}

int ShowSaveQuestion(CString text)
{
    return ShowTipOfType(nullptr, text, CMyGeneTipDlg::kKindSaveQuestion);
}

// Gives IDYES for the first button and IDCANCEL otherwise; IDNO comes only from the save question.
int ShowQuery(CString text)
{
    return ShowTipOfType(nullptr, text, 2);
}

int ShowWarning(CString text)
{
    return ShowTipOfType(nullptr, text, 3);
}

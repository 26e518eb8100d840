#include "controls/CMyGeneTipDlg.h"

#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CPen.h"
#include "platform/DesktopFunctions.h"
#include "platform/WindowDefs.h"

namespace {

CString Text(int id)
{
    return CLanguageInfo::GetInstance()->GetText(id);
}

const char16_t* IconPath(int kind)
{
    switch (kind) {
    case 1:
        return u".\\BkPic\\normaltip.png";
    case 2:
        return u".\\BkPic\\querytip.png";
    case 3:
        return u".\\BkPic\\warningtip.png";
    default:
        return nullptr;
    }
}

} // namespace

CMyGeneTipDlg::CMyGeneTipDlg(CWnd* parent) : CDialogEx(130, parent) {}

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
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    SetWindowPos(nullptr, workArea.left, workArea.top, workArea.right - workArea.left,
                 workArea.bottom - workArea.top, SWP_NOZORDER);

    const CRect none(0, 0, 0, 0);
    // No tab stops: the focus stays on the box, so Esc and Enter reach it.
    firstButton.Create(u"确定", WS_CHILD | WS_CLIPSIBLINGS, none, this, kFirstButtonId);
    secondButton.Create(u"取消", WS_CHILD | WS_CLIPSIBLINGS, none, this, kSecondButtonId);
    textLabel.Create(u"", WS_CHILD, none, this, kTextId);
    iconLabel.Create(u"", WS_CHILD, none, this, kIconId);

    CFontSet::textColour = 0xFFFFFF;
    SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
    StyleOkCancelButtons(firstButton, secondButton, 18);

    textLabel.opaque = 1;
    textLabel.backColour = 0xFFFFFF;
    textLabel.textColour = 0x654539;
    textLabel.SetFont(g_strUiFontFace, textFontSize, 400, 1);
    textLabel.drawFlags = textFlags;
    textLabel.SetWindowText(text);
    iconLabel.backColour = 0xFFFFFF;
    if (const char16_t* icon = IconPath(kind))
        iconLabel.SetImage(icon, 0, 0, 0, FALSE, 1);

    Layout();
    firstButton.SetWindowText(Text(kind == 2 ? 151 : 149));
    secondButton.SetWindowText(Text(kind == 2 ? 152 : 150));
    FitText();

    textLabel.ShowWindow(SW_SHOW);
    iconLabel.ShowWindow(SW_SHOW);
    if (kind == 1 || kind == 2 || kind == 3)
        firstButton.ShowWindow(SW_SHOW);
    if (kind == 2)
        secondButton.ShowWindow(SW_SHOW);
    SetFocus();
    return FALSE;
}

CRect CMyGeneTipDlg::CardRect() const
{
    CRect client;
    GetClientRect(&client);
    const int left = client.left + (client.Width() - cardWidth) / 2;
    const int top = client.top + (client.Height() - cardHeight) / 2;
    return CRect(left, top, left + cardWidth, top + cardHeight);
}

void CMyGeneTipDlg::Layout()
{
    const CRect card = CardRect();
    const auto place = [&](CWnd& wnd, int x, int y, int w, int h) {
        wnd.MoveWindow(card.left + ScaleX(x), card.top + ScaleY(y), ScaleX(w), ScaleY(h));
    };
    place(iconLabel, 56, 180, 60, 61);
    place(textLabel, 156, 138, 290, 150);
    if (kind == 2) {
        place(firstButton, 228, 356, 90, 40);
        place(secondButton, 342, 356, 90, 40);
    } else {
        place(firstButton, 342, 356, 90, 40);
    }

    GetClientRect(&clientRect);
    childRects.RemoveAll();
    const auto addChild = [&](CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        ScreenToClient(&r);
        AddChildRect(r.left, r.top, r.Width(), r.Height());
    };
    addChild(textLabel);
    if (kind == 1 || kind == 2 || kind == 3)
        addChild(firstButton);
    if (kind == 2)
        addChild(secondButton);
    CalcPaintRects();
}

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
    // What lies beneath is taken once: later erasures must not darken it again.
    if (!m_backdrop.dc)
        m_backdrop.Take(pDC, client.Width(), client.Height());
    KitCanvas canvas(pDC, client, false);
    CDC& dc = canvas.dc();
    dc.BitBlt(0, 0, client.Width(), client.Height(), m_backdrop.dc.get(), 0, 0, SRCCOPY);
    CDC black;
    CBitmap blackBitmap;
    black.CreateCompatibleDC(pDC);
    blackBitmap.CreateCompatibleBitmap(pDC, 1, 1);
    black.SelectObject(&blackBitmap);
    black.FillSolidRect(0, 0, 1, 1, 0x000000);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = 32;
    dc.AlphaBlend(0, 0, client.Width(), client.Height(), &black, 0, 0, 1, 1, blend);

    const CRect card = CardRect();
    const auto r = static_cast<float>(cornerRadius);
    DrawRoundRect(&dc, static_cast<float>(card.left), static_cast<float>(card.top + titleHeight),
                  static_cast<float>(cardWidth), static_cast<float>(cardHeight - titleHeight), 0, 0, r, r,
                  FALSE, 0, 1, TRUE, 0xFFFFFFFF);
    DrawRoundRect(&dc, static_cast<float>(card.left), static_cast<float>(card.top),
                  static_cast<float>(cardWidth), static_cast<float>(titleHeight), r, r, 0, 0, FALSE, 0, 1,
                  TRUE, 0xFF06919D);
    CRect title(card.left, card.top, card.right, card.top + titleHeight);
    title.DeflateRect(10, 5);
    DrawKitText(dc, Text(147), title, font, CFontSet::textColour, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CPen line(PS_SOLID, 1, 0xD8D8D8);
    CPen* old = dc.SelectObject(&line);
    dc.MoveTo(card.left, card.top + ScaleY(331));
    dc.LineTo(card.right, card.top + ScaleY(331));
    dc.SelectObject(old);

    for (auto* piece = paintRects.head; piece; piece = piece->next) {
        const RECT& p = piece->value;
        pDC->BitBlt(p.left, p.top, p.right - p.left, p.bottom - p.top, &dc, p.left, p.top, SRCCOPY);
    }
    return TRUE;
}

BOOL CMyGeneTipDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kFirstButtonId:
        result = kind == 2 ? IDYES : IDOK;
        OnOK();
        return TRUE;
    case kSecondButtonId:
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

int ShowQuery(CString text)
{
    return ShowTipOfType(nullptr, text, 2);
}

int ShowWarning(CString text)
{
    return ShowTipOfType(nullptr, text, 3);
}

#include "workspace/CCommInterruptTipDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/RoundShapes.h"
#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CPen.h"
#include "platform/DesktopFunctions.h"
#include "platform/UiLoop.h"
#include "platform/WindowDefs.h"
#include "workspace/CCommReconnect.h"

#include <condition_variable>
#include <mutex>

namespace {

constexpr int kTextStop = 5;
constexpr int kTextTitle = 147;
constexpr int kTextMessage = 525;
constexpr int kTextTimePrefix = 526;
constexpr COLORREF kLineTextColour = RGB(0x39, 0x45, 0x65);
constexpr UINT kLineFlags = DT_WORDBREAK | DT_VCENTER | DT_NOFULLWIDTHCHARBREAK;

CString Text(int id)
{
    return CLanguageInfo::GetInstance()->GetText(id);
}

} // namespace

CCommInterruptTipDlg::CCommInterruptTipDlg(CCommReconnect& reconnect, CWnd* parent)
    : CDialogEx(130, parent), m_reconnect(reconnect)
{
}

int CCommInterruptTipDlg::ShowWhileReconnecting(CCommReconnect& reconnect, CWnd* parent)
{
    // Shared by the two threads; this thread leaves only once the dialog's task has closed.
    struct tagHandOver
    {
        CCommInterruptTipDlg* dialog = nullptr; // user-interface thread only
        int result = CCommReconnect::RESULT_STOPPED;
        bool closed = false;
        std::mutex mutex;
        std::condition_variable changed;
    } handOver;

    const bool shown = !IsUiThread() && PostToUiThread([&reconnect, parent, &handOver] {
        CCommInterruptTipDlg dialog(reconnect, parent);
        handOver.dialog = &dialog;
        dialog.DoModal();
        handOver.dialog = nullptr;
        if (!dialog.HasFinished()) {
            // Closed from outside its endings: the waiting behind it must not go on unseen.
            reconnect.RequestStop();
        }
        std::lock_guard<std::mutex> guard(handOver.mutex);
        handOver.result = dialog.HasFinished() ? dialog.GetResult() : CCommReconnect::RESULT_STOPPED;
        handOver.closed = true;
        handOver.changed.notify_all();
    });
    if (!shown) {
        return reconnect.Run();
    }
    const int reconnectResult = reconnect.Run();
    // Queued after the dialog's task, so it finds the dialog open or already ended.
    RunOnUiThread([&handOver, reconnectResult] {
        if (handOver.dialog != nullptr) {
            handOver.dialog->OnReconnectEnded(reconnectResult);
        }
    });
    std::unique_lock<std::mutex> lock(handOver.mutex);
    handOver.changed.wait(lock, [&handOver] { return handOver.closed; });
    return handOver.result;
}

int CCommInterruptTipDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    panelWidth = ScaleX(panelWidth);
    panelHeight = ScaleY(panelHeight);
    titleHeight = ScaleY(titleHeight);
    labelFontHeight = ScaleMean(labelFontHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CCommInterruptTipDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    RECT workArea{0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    SetWindowPos(nullptr, workArea.left, workArea.top, workArea.right - workArea.left,
                 workArea.bottom - workArea.top, SWP_NOZORDER);

    const CRect none(0, 0, 0, 0);
    stopButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, kStopButtonId);
    messageLine.Create(u"", WS_CHILD, none, this, kMessageId);
    timeLine.Create(u"", WS_CHILD, none, this, kTimeLineId);
    picture.Create(u"", WS_CHILD, none, this, kPictureId);

    CFontSet::textColour = 0xFFFFFF;
    SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
    StyleOkButton(stopButton, 18);
    StyleTextLine(messageLine);
    StyleTextLine(timeLine);
    picture.backColour = 0xFFFFFF;
    picture.SetImage(u".\\BkPic\\warningtip1.png", 0, 0, 0, FALSE, 1);

    Layout();
    messageText = Text(kTextMessage);
    timePrefix = Text(kTextTimePrefix);
    stopButton.SetWindowText(Text(kTextStop));
    messageLine.SetWindowText(messageText);

    stopButton.ShowWindow(SW_SHOW);
    messageLine.ShowWindow(SW_SHOW);
    timeLine.ShowWindow(SW_SHOW);
    picture.ShowWindow(SW_SHOW);
    SetTimer(kCountTimer, 1000, nullptr);
    SetFocus();
    return FALSE;
}

void CCommInterruptTipDlg::StyleTextLine(CMyStatic& line)
{
    line.opaque = 1;
    line.backColour = 0xFFFFFF;
    line.textColour = kLineTextColour;
    line.SetFont(g_strUiFontFace, labelFontHeight, 400, 1);
    // The message takes two lines in English: the flags break words, so the label must too.
    line.singleLine = 0;
    line.drawFlags = kLineFlags;
}

CRect CCommInterruptTipDlg::PanelRect() const
{
    CRect client;
    GetClientRect(&client);
    const int left = client.left + (client.Width() - panelWidth) / 2;
    const int top = client.top + (client.Height() - panelHeight) / 2;
    return CRect(left, top, left + panelWidth, top + panelHeight);
}

void CCommInterruptTipDlg::Layout()
{
    const CRect panel = PanelRect();
    const auto place = [&](CWnd& wnd, int x, int y, int w, int h) {
        wnd.MoveWindow(panel.left + ScaleX(x), panel.top + ScaleY(y), ScaleX(w), ScaleY(h));
    };
    place(picture, 56, 150, 60, 61);
    place(messageLine, 156, 138, 290, 50);
    place(timeLine, 156, 198, 290, 50);
    place(stopButton, 362, 356, 90, 40);

    GetClientRect(&clientRect);
    childRects.RemoveAll();
    for (CWnd* child :
         {static_cast<CWnd*>(&messageLine), static_cast<CWnd*>(&timeLine), static_cast<CWnd*>(&stopButton)}) {
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        AddChildRect(r.left, r.top, r.Width(), r.Height());
    }
    CalcPaintRects();
}

BOOL CCommInterruptTipDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // What lies beneath is taken once: later erasures must not darken it again.
    if (!m_backdrop.dc) {
        m_backdrop.Take(pDC, client.Width(), client.Height());
    }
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
    blend.SourceConstantAlpha = 0x20;
    dc.AlphaBlend(0, 0, client.Width(), client.Height(), &black, 0, 0, 1, 1, blend);

    const CRect panel = PanelRect();
    const auto r = static_cast<float>(cornerRadius);
    const auto pen = static_cast<float>(borderWidth);
    const auto left = static_cast<float>(panel.left);
    const auto top = static_cast<float>(panel.top);
    const auto width = static_cast<float>(panelWidth);
    DrawRoundRect(&dc, left, top + static_cast<float>(titleHeight), width,
                  static_cast<float>(panelHeight - titleHeight), 0, 0, r, r, TRUE, 0xFFC5C5C5, pen, TRUE,
                  0xFFFFFFFF);
    DrawRoundRect(&dc, left, top, width, static_cast<float>(titleHeight), r, r, 0, 0, TRUE, 0xFF5F6F7F, pen,
                  TRUE, 0xFF06919D);
    CRect title(panel.left, panel.top, panel.right, panel.top + titleHeight);
    title.DeflateRect(10, 5);
    DrawKitText(dc, Text(kTextTitle), title, font, CFontSet::textColour,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CPen line(PS_SOLID, 1, RGB(0xD8, 0xD8, 0xD8));
    CPen* old = dc.SelectObject(&line);
    dc.MoveTo(panel.left, panel.top + ScaleY(331));
    dc.LineTo(panel.right, panel.top + ScaleY(331));
    dc.SelectObject(old);

    for (auto* piece = paintRects.head; piece; piece = piece->next) {
        const RECT& p = piece->value;
        pDC->BitBlt(p.left, p.top, p.right - p.left, p.bottom - p.top, &dc, p.left, p.top, SRCCOPY);
    }
    return TRUE;
}

void CCommInterruptTipDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCountTimer) {
        CDialogEx::OnTimer(nIDEvent);
        return;
    }
    // The count is the reconnect's: it stands still during the pause after a reconnect.
    m_nElapsedSec = m_reconnect.GetElapsedSec();
    timeLine.SetWindowText(timePrefix + FormatHms(m_nElapsedSec));
}

BOOL CCommInterruptTipDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kStopButtonId) {
        m_reconnect.RequestStop();
        Finish(CCommReconnect::RESULT_STOPPED);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CCommInterruptTipDlg::OnReconnectEnded(int result)
{
    Finish(result);
}

void CCommInterruptTipDlg::Finish(int result)
{
    if (m_bFinishing) {
        return;
    }
    m_bFinishing = true;
    m_nResult = result;
    m_nElapsedSec = m_reconnect.GetElapsedSec();
    KillTimer(kCountTimer);
    OnCancel();
}

void CCommInterruptTipDlg::OnOK() {}

void CCommInterruptTipDlg::OnCancel()
{
    if (m_bFinishing) {
        CDialogEx::OnCancel();
    }
}

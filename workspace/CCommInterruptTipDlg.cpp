/*
 * Shows the loss of the link on the user-interface thread while the calling worker thread waits
 * for the instrument. ShowWhileReconnecting posts the dialog, runs the reconnect itself, then
 * queues the result for the dialog and blocks until the dialog's task has set closed. The stop
 * button and OnReconnectEnded both end in Finish, where the first caller's result stands, so a
 * stop pressed just before a successful reconnect is reported still counts as a stop.
 */
#include "workspace/CCommInterruptTipDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/PopupCard.h"
#include "controls/ScreenScale.h"
#include "external/language/LanguageText.h"
#include "platform/UiLoop.h"
#include "platform/WindowDefs.h"
#include "workspace/CCommReconnect.h"

#include <condition_variable>
#include <mutex>

namespace {

constexpr int kTextStop = 5;
constexpr int kCommInterruptTipTextTitle = 147;
constexpr int kTextMessage = 525;
constexpr int kTextTimePrefix = 526;
constexpr UINT kLineFlags = DT_WORDBREAK | DT_VCENTER | DT_NOFULLWIDTHCHARBREAK;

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

    // The task holds references to this function's locals, which is valid only because the
    // function does not return before closed is set. On the user-interface thread nothing is
    // posted, since Run would block the very loop the dialog needs.
    const bool shown = !IsUiThread() && PostToUiThread([&reconnect, parent, &handOver] {
        CCommInterruptTipDlg dialog(reconnect, parent);
        handOver.dialog = &dialog;
        dialog.DoModal();
        // Cleared before the dialog is destroyed, so a result queued later finds null instead of a
        // dead window; both tasks run on this thread and need no lock for it.
        handOver.dialog = nullptr;
        if (!dialog.HasFinished()) {
            // Closed from outside its endings: the waiting behind it must not go on unseen.
            reconnect.RequestStop();
        }
        // Notifying under the lock keeps the waiter from returning, and handOver from going away,
        // while notify_all is still at work.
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
    // The predicate covers a dialog that closed before this wait began, and wake-ups without a
    // notification.
    handOver.changed.wait(lock, [&handOver] { return handOver.closed; });
    return handOver.result;
}

int CCommInterruptTipDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The design sizes are overwritten with scaled ones, so a second call would scale them twice.
    panelWidth = ScaleX(panelWidth);
    panelHeight = ScaleY(panelHeight);
    titleHeight = ScaleY(titleHeight);
    labelFontHeight = ScaleMean(labelFontHeight);
    return CDialogEx::OnCreate(lpCreateStruct);
}

BOOL CCommInterruptTipDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CoverWorkArea(*this);

    const CRect none(0, 0, 0, 0);
    stopButton.Create(u"", WS_CHILD | WS_CLIPSIBLINGS, none, this, kStopButtonId);
    messageLine.Create(u"", WS_CHILD, none, this, kMessageId);
    timeLine.Create(u"", WS_CHILD, none, this, kTimeLineId);
    picture.Create(u"", WS_CHILD, none, this, kPictureId);

    CFontSet::textColour = 0xFFFFFF;
    SetFont(g_strUiFontFace, ScaleMean(24), 400, 1);
    StyleOkButton(stopButton, 18);
    for (CMyStatic* line : {&messageLine, &timeLine}) {
        StyleCardText(*line, labelFontHeight, kLineFlags);
        // The message takes two lines in English: the flags break words, so the label must too.
        line->singleLine = 0;
    }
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
    // The time line has no text until the first tick, one second from now.
    SetTimer(kCountTimer, 1000, nullptr);
    // The dialog itself takes the focus, and FALSE keeps the dialog manager from giving it to a
    // control.
    SetFocus();
    return FALSE;
}

CRect CCommInterruptTipDlg::PanelRect() const
{
    return CentredCard(*this, panelWidth, panelHeight);
}

void CCommInterruptTipDlg::Layout()
{
    const CRect panel = PanelRect();
    PlaceOnCard(picture, panel, 56, 150, 60, 61);
    PlaceOnCard(messageLine, panel, 156, 138, 290, 50);
    PlaceOnCard(timeLine, panel, 156, 198, 290, 50);
    PlaceOnCard(stopButton, panel, 362, 356, 90, 40);

    SplitAroundChildren(*this, *this, {&messageLine, &timeLine, &stopButton});
}

BOOL CCommInterruptTipDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    tagPopupCard look;
    look.card = PanelRect();
    look.titleHeight = titleHeight;
    look.cornerRadius = static_cast<float>(cornerRadius);
    look.borderWidth = static_cast<float>(borderWidth);
    look.title = Text(kCommInterruptTipTextTitle);
    look.titleFont = &font;
    look.titleColour = CFontSet::textColour;
    // In design units the separator lies between the time line, which ends at 198 + 50 = 248, and
    // the stop button, which starts at 356.
    look.separatorY = ScaleY(331);
    PaintPopupCard(pDC, client, m_backdrop, look, paintRects);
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
        // The worker sees the request at its next check between sleep slices; the dialog closes at
        // once and does not wait for a device call in progress.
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
    // A second ending, such as the reconnect's result after a stop, is ignored.
    if (m_bFinishing) {
        return;
    }
    // Must be set before OnCancel, which closes the dialog only when it finds this flag.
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

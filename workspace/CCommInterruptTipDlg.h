#pragma once

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyStatic.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"

class CCommReconnect;

// The communication-loss dialog: covers the work area, dims what lies beneath and shows a
// card with a warning picture, the message, the time the link has been down and a stop
// button. The waiting itself (the count, the reconnect attempts and their 5 s pause) is
// CCommReconnect on the run thread; the dialog shows its count, passes on the stop button
// and ends with its result, so the user-interface thread never waits for the instrument.
class CCommInterruptTipDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTimeLineId = 10067;
    static constexpr UINT kStopButtonId = 10068;
    static constexpr UINT kMessageId = 10069;
    static constexpr UINT kPictureId = 11153;
    static constexpr UINT_PTR kCountTimer = 1;

    explicit CCommInterruptTipDlg(CCommReconnect& reconnect, CWnd* parent = nullptr);
    ~CCommInterruptTipDlg() override = default;

    // Called on a worker thread: shows the dialog on the user-interface thread while
    // `reconnect` runs on the caller, and returns once both have ended, with the dialog's
    // result (CCommReconnect::eResult). Without a user-interface thread the reconnect runs
    // alone.
    static int ShowWhileReconnecting(CCommReconnect& reconnect, CWnd* parent);

    BOOL OnInitDialog() override;
    // Enter, Esc and closing the window do not end it: only its three endings do.
    void OnOK() override;
    void OnCancel() override;
    // User-interface thread: the reconnect is over; ends with its result unless already ended.
    void OnReconnectEnded(int result);

    int GetResult() const { return m_nResult; }
    int GetElapsedSec() const { return m_nElapsedSec; }
    // Ended in one of its three ways (not closed from outside).
    bool HasFinished() const { return m_bFinishing; }

    CMyButton stopButton{FALSE};
    CMyStatic messageLine{FALSE};
    CMyStatic timeLine{FALSE};
    CMyStatic picture{FALSE};
    CString messageText;
    CString timePrefix;
    int panelWidth = 510;
    int panelHeight = 420;
    int titleHeight = 60;
    int cornerRadius = 20;
    int borderWidth = 1;
    int labelFontHeight = 20;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void Layout();
    CRect PanelRect() const;
    void Finish(int result);

    CCommReconnect& m_reconnect;
    int m_nResult = 0;
    int m_nElapsedSec = 0;
    bool m_bFinishing = false;
    KitSnapshot m_backdrop;
};

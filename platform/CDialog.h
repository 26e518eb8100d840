#pragma once

// A dialog window from one of the program's templates: 102 the main window, 129 (and the
// other page templates) an empty child page, 130 a borderless pop-up; others a captioned
// pop-up. DoModal runs a nested loop with the owner disabled; called from a worker thread it
// runs on the user-interface thread while the worker waits for the result.

#include "platform/CWnd.h"

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    using CWnd::Create;
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL IsModal() const { return m_bModal; }
    // EndDialog has been called and the modal loop is on its way out.
    bool HasEnded() const { return m_bEnded; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Window style of a template when created modeless (child templates become children).
    static DWORD TemplateStyle(UINT nIDTemplate);
    static CSize TemplateSize(UINT nIDTemplate);

    CWnd* m_pParentWnd = nullptr;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;

private:
    struct ModalLoop;
    BOOL CreateFromTemplate(DWORD style, CWnd* pParentWnd);
    bool MoveFocusByTab(CWnd* from, bool backwards);

    UINT m_nIDTemplate = 0;
    INT_PTR m_nModalResult = -1;
    bool m_bModal = false;
    bool m_bEnded = false;
    ModalLoop* m_loop = nullptr;
};

// The dialog class the program's windows derive from; the same as CDialog here.
class CDialogEx : public CDialog
{
public:
    explicit CDialogEx(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE)
    {
        CWnd::SetBackgroundColor(color);
        if (bRepaint && m_hWnd) {
            Invalidate();
        }
    }
};

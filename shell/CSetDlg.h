#pragma once

// The settings area of the main window: a column of tabs on the left choosing between the
// instrument settings page and the user page, and Add, Edit and Delete at the top, shown and
// acting only while the user page is on show.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "platform/CDialog.h"
#include "shell/CUserManageSetDlg.h"
#include "simple/CVexaSetDlg.h"

class CSetDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_ADD = 10132;
    static constexpr UINT IDC_EDIT = 10133;
    static constexpr UINT IDC_DELETE = 10128;
    static constexpr UINT IDC_TAB_INSTRUMENT = 11115;
    static constexpr UINT IDC_TAB_USERS = 11113;
    static constexpr int kHeaderHeight = 40;

    CSetDlg();

    // After a change of language: every caption of the area, the action buttons included, and
    // the pages follow.
    void RefreshLanguage();
    // The action buttons as the page on show wants them; called when the area is shown.
    void RefreshButtonRow();
    // Shows the page of a tab (IDC_TAB_INSTRUMENT or IDC_TAB_USERS) and marks its tab chosen.
    void ChooseTab(UINT tabId);

    CDialog* GetCurrentPage() const { return m_pCurPage; }

    CMyButton m_btnAdd;
    CMyButton m_btnEdit;
    CMyButton m_btnDelete;
    CMyButton m_tabInstrument;
    CMyButton m_tabUsers;
    CVexaSetDlg m_vexaSetDlg;
    CUserManageSetDlg m_userManageDlg;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    void CreateButtons();
    void StyleTab(CMyButton& tab, const char16_t* icon);
    // The action buttons' look and captions again, for a change of language.
    void StyleActionButtons();
    void SetActionTexts();
    void SetTabTexts();
    void Layout();
    int TabColumnWidth();
    bool IsUserPageShown() const;

    CDialog* m_pCurPage = nullptr;
    CMyButton* m_pCurTab = nullptr;
    BOOL m_bLayoutReady = 0;
    int m_nTabWidth = 136; // the tab column's width in pixels, set by Layout
};

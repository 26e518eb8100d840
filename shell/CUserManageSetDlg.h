#pragma once

// The user page of the settings area: the configuration database's users in a grid, added,
// edited and deleted through the user dialogs. The built-in accounts are never listed. Every
// change the database refuses is reported and the list is filled again from the database, so
// the list never shows what is not stored.

#include "controls/CMyLstCtrl.h"
#include "external/cyclonix/CDBUserInfo.h"
#include "platform/CDialog.h"
#include "platform/CString.h"

#include <functional>

class CUserManageSetDlg : public CDialogEx
{
public:
    enum eFillResult
    {
        FILL_OK = 0,
        FILL_NO_DATABASE = -1,
        FILL_SEARCH_FAILED = -2,
    };
    enum eColumn
    {
        COL_NUMBER = 0,
        COL_NAME = 1,
        COL_ROLE = 2,
        COL_MNEMONIC = 3,
    };

    CUserManageSetDlg();

    // The database's users into the grid, in database order.
    int FillUserList();
    void AddUser();
    void EditUser();
    void DeleteUsers();
    // After a change of language: fonts, column titles and the role column follow.
    void RefreshLanguage();

    // Text 355 for a normal user, 356 for any other level.
    static CString RoleText(int level);

    CMyLstCtrl m_userList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    void SetListFonts();
    void SetColumnTitles();
    // Each row's role again, in the current language.
    void SetRoleTexts();
    void LayoutList();
    void AppendRow(const CDBUserInfo& user);
    void SetRowTexts(int row, const CDBUserInfo& user);
    void RenumberFrom(int row);
    // Runs a database change under the busy cursor and gives its result.
    static int StoreBusy(const std::function<int()>& store);
    // The database's answer to a change: a refusal is reported and the list refilled.
    void CheckStored(int result);

    BOOL m_bOpened = 0;
};

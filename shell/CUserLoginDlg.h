#pragma once

// The login: a work-area pop-up with the user name (an editable combo offering "user" and the
// database's users), the password (an edit in password mode), a login and an exit button. Only a
// passing check ends it with OK; the exit button cancels it; Enter and Esc in the fields do
// nothing. The built-in accounts are checked before the database's users.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyNewEdit.h"
#include "external/cyclonix/CDBUserInfo.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"
#include "shell/CLoginUserCb.h"

#include <memory>
#include <vector>

class CUserLoginDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_LOGIN = 11082;
    static constexpr UINT IDC_EXIT = 11083;
    static constexpr UINT IDC_USER = 11084;
    static constexpr UINT IDC_PASSWORD = 11085;
    enum eLoginResult
    {
        LOGIN_OK = 0,
        LOGIN_UNKNOWN_USER = -1,
        LOGIN_WRONG_PASSWORD = -2,
    };

    // users: the database's users in database order; read, never changed or freed.
    explicit CUserLoginDlg(const std::vector<CDBUserInfo*>& users);

    // 0 and the user's record in m_user; -1 no such user; -2 wrong password.
    int CheckLogin(const CString& name, const CString& password);
    // The login button: checks the typed fields, warns about what is wrong, ends with OK when
    // the login holds.
    void OnLogin();

    CDBUserInfo m_user; // empty until a check passes
    CLoginUserCb m_cbUser;
    CMyNewEdit m_edPassword;
    CMyButton m_btnLogin;
    CMyButton m_btnExit;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    // CheckLogin under the busy cursor.
    int CheckLoginBusy(const CString& name, const CString& password);
    void CreateFields();
    void FillUserList();
    void StyleField(CMyNewEdit& field, const char16_t* icon);

    const std::vector<CDBUserInfo*>& m_users;
    std::unique_ptr<Gdiplus::Image> m_background;
};

#pragma once

// The login: a work-area pop-up with the user name and the password, a login and an exit
// button, drawn on the program's login picture. Typing goes to the field last clicked (Tab
// switches); only the login button ends the dialog with OK, the exit button cancels it. The
// built-in accounts are checked before the configuration database's users. The two fields are
// drawn and typed into by the dialog itself.

#include "controls/CMyButton.h"
#include "external/cyclonix/CDBUserInfo.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "platform/Gdiplus.h"

#include <memory>
#include <vector>

class CUserLoginDlg : public CDialogEx
{
public:
    static constexpr UINT IDC_LOGIN = 11082;
    static constexpr UINT IDC_EXIT = 11083;
    enum eLoginResult
    {
        LOGIN_OK = 0,
        LOGIN_UNKNOWN_USER = -1,
        LOGIN_WRONG_PASSWORD = -2,
    };
    enum eField
    {
        FIELD_NAME = 0,
        FIELD_PASSWORD = 1,
    };

    CUserLoginDlg();

    // 0 and the user's record in m_user; -1 no such user; -2 wrong password.
    int CheckLogin(const CString& name, const CString& password);
    // Checks the typed fields, warns about what is wrong, ends with OK when the login holds.
    void TryLogin();

    std::vector<CDBUserInfo*>* m_pUsers = nullptr; // the database's users, owned by the caller
    CDBUserInfo m_user;
    CString m_strName = u"user";
    CString m_strPassword;
    int m_nField = FIELD_PASSWORD;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    CRect FieldRect(int field) const;
    void Warn(int textId);

    void DrawField(CDC& dc, int field);

    CMyButton m_btnLogin;
    CMyButton m_btnExit;
    // Decoded once: the dialog repaints on every key typed.
    std::unique_ptr<Gdiplus::Image> m_background;
    std::unique_ptr<Gdiplus::Image> m_logo;
    std::unique_ptr<Gdiplus::Image> m_nameIcon;
    std::unique_ptr<Gdiplus::Image> m_passwordIcon;
};

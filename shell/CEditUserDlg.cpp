/*
 * Fills the base dialog's fields from a copy of the stored user, checks what was typed and builds
 * the edited user from it. CheckInput returns 0 or the number of the text to show; StoreInput
 * checks nothing itself, so it relies on a CheckInput that returned 0.
 */
#include "shell/CEditUserDlg.h"

#include "shell/UserLevel.h"

namespace {

constexpr int kEditUserTextEmptyName = 360;
constexpr int kEditUserTextNameTaken = 363;
constexpr int kEditUserTextPasswordTooShort = 378;

} // namespace

CEditUserDlg::CEditUserDlg(const CDBUserInfo& user)
    : CUserDlgBase(
          {IDC_NAME, IDC_MNEMONIC, IDC_PASSWORD, IDC_NORMAL, IDC_ADMINISTRATOR, IDC_SAVE, IDC_CANCEL}, 404),
      m_user(user), m_edited(user)
{
}

BOOL CEditUserDlg::OnInitDialog()
{
    CUserDlgBase::OnInitDialog();
    m_edName.SetText(m_user.GetName(), FALSE, TRUE);
    m_edName.SetEnable(false);
    m_edMnemonic.SetText(m_user.GetMnemonic(), FALSE, TRUE);
    // Any level other than USER_LEVEL_NORMAL is shown as administrator.
    ChooseAdministrator(m_user.m_nLevel != USER_LEVEL_NORMAL);
    m_edPassword.SetFocus();
    return FALSE;
}

int CEditUserDlg::CheckInput()
{
    const CString name = m_edName.GetText();
    if (name.IsEmpty()) {
        return kEditUserTextEmptyName;
    }
    if (name != m_user.GetName() && IsNameTaken(name)) {
        return kEditUserTextNameTaken;
    }
    // Empty keeps the stored password.
    const CString password = m_edPassword.GetText();
    if (!password.IsEmpty() && password.GetLength() < kMinPasswordLength) {
        return kEditUserTextPasswordTooShort;
    }
    return 0;
}

void CEditUserDlg::StoreInput()
{
    // Starting from the stored user carries over whatever the dialog has no field for.
    m_edited = m_user;
    m_edited.SetName(m_edName.GetText());
    m_edited.SetPassword(m_edPassword.GetText());
    m_edited.m_nLevel = ChosenLevel();
    m_edited.SetMnemonic(m_edMnemonic.GetText());
}

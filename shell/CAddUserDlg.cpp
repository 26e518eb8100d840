/*
 * Collects a new user's name, mnemonic, password and level on top of the CUserDlgBase form, adding
 * a field to confirm the password. CheckInput returns 0 or the text id of the first problem found,
 * and StoreInput copies the fields into m_user.
 */
#include "shell/CAddUserDlg.h"

#include "controls/HelperFunctions.h"
#include "controls/PopupCard.h"
#include "external/language/CLanguageInfo.h"
#include "external/language/LanguageText.h"
#include "shell/CAmploraApp.h"
#include "shell/UserLevel.h"

namespace {

constexpr int kTextEmptyName = 360;
constexpr int kTextEmptyPassword = 361;
constexpr int kTextPasswordsDiffer = 362;
constexpr int kTextNameTaken = 363;
constexpr int kTextPasswordTooShort = 378;
constexpr int kTextConfirm = 358;

} // namespace

CAddUserDlg::CAddUserDlg()
    : CUserDlgBase(
          {IDC_NAME, IDC_MNEMONIC, IDC_PASSWORD, IDC_NORMAL, IDC_ADMINISTRATOR, IDC_SAVE, IDC_CANCEL}, 460)
{
}

// The administrator flag is set before the base initialises. Returning FALSE tells the framework
// that focus was set here, so it stays on the name field.
BOOL CAddUserDlg::OnInitDialog()
{
    m_bAdministratorAllowed = theApp.m_user.m_nLevel == USER_LEVEL_ADMINISTRATOR ? 1 : 0;
    CUserDlgBase::OnInitDialog();
    ChooseAdministrator(FALSE);
    m_edName.SetFocus();
    return FALSE;
}

// Created with an empty rectangle; PlaceExtraFields gives it its place and size.
void CAddUserDlg::CreateExtraFields()
{
    StyleEdit(m_edConfirm);
    m_edConfirm.passwordMode = 1;
    m_edConfirm.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                       CRect(0, 0, 0, 0), this, IDC_CONFIRM);
}

void CAddUserDlg::PlaceExtraFields(const CRect& panel)
{
    PlaceOnCard(m_edConfirm, panel, FieldLeft(), 334, FieldWidth(), 40);
}

void CAddUserDlg::DrawExtraLabels(CDC& dc, const CRect& panel)
{
    DrawLabel(dc, panel, kTextConfirm, 334, 374);
}

int CAddUserDlg::FieldLeft() const
{
    return IsEnglish() ? 160 : 120;
}

// The narrower English field makes room for longer labels: it spans 160 to 370, otherwise 120 to
// 360.
int CAddUserDlg::FieldWidth() const
{
    return IsEnglish() ? 210 : 240;
}

// The order decides which message appears: an empty password is reported as empty, not as too
// short.
int CAddUserDlg::CheckInput()
{
    const CString name = m_edName.GetText();
    const CString password = m_edPassword.GetText();
    if (name.IsEmpty()) {
        return kTextEmptyName;
    }
    if (IsNameTaken(name)) {
        return kTextNameTaken;
    }
    if (password.IsEmpty()) {
        return kTextEmptyPassword;
    }
    if (password.GetLength() < kMinPasswordLength) {
        return kTextPasswordTooShort;
    }
    if (password != m_edConfirm.GetText()) {
        return kTextPasswordsDiffer;
    }
    return 0;
}

// Does no checking itself, so CheckInput must have returned 0. Starting from a fresh record leaves
// no values from earlier input.
void CAddUserDlg::StoreInput()
{
    m_user = CDBUserInfo();
    m_user.SetName(m_edName.GetText());
    m_user.SetPassword(m_edPassword.GetText());
    m_user.SetCreateTime(FormatDateTimeSep(u"/", u":", u" "));
    m_user.m_nLevel = ChosenLevel();
    m_user.SetMnemonic(m_edMnemonic.GetText());
}

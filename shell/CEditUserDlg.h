#pragma once

// Edits a stored user: mnemonic, role and, when one is typed, a new password; the name is shown
// but cannot be changed. The password field starts empty, since only a hash is stored, and left
// empty keeps the stored password. After OK the caller reads m_edited.

#include "external/cyclonix/CDBUserInfo.h"
#include "shell/CUserDlgBase.h"

class CEditUserDlg : public CUserDlgBase
{
public:
    static constexpr UINT IDC_SAVE = 11283;
    static constexpr UINT IDC_CANCEL = 11284;
    static constexpr UINT IDC_NORMAL = 11285;
    static constexpr UINT IDC_ADMINISTRATOR = 11286;
    static constexpr UINT IDC_NAME = 11287;
    static constexpr UINT IDC_MNEMONIC = 11288;
    static constexpr UINT IDC_PASSWORD = 11289;

    explicit CEditUserDlg(const CDBUserInfo& user);

    int CheckInput() override;

    const CDBUserInfo m_user;
    CDBUserInfo m_edited;

protected:
    BOOL OnInitDialog() override;
    void StoreInput() override;
};

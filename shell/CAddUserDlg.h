#pragma once

// Adds a user: name, mnemonic, password twice and the role. Only an administrator may create
// administrators. After OK the caller reads the new record from m_user.

#include "external/cyclonix/CDBUserInfo.h"
#include "shell/CUserDlgBase.h"

class CAddUserDlg : public CUserDlgBase
{
public:
    static constexpr UINT IDC_SAVE = 11274;
    static constexpr UINT IDC_CANCEL = 11275;
    static constexpr UINT IDC_NORMAL = 11276;
    static constexpr UINT IDC_ADMINISTRATOR = 11277;
    static constexpr UINT IDC_NAME = 11278;
    static constexpr UINT IDC_MNEMONIC = 11279;
    static constexpr UINT IDC_PASSWORD = 11280;
    static constexpr UINT IDC_CONFIRM = 11281;

    CAddUserDlg();

    int CheckInput() override;

    CDBUserInfo m_user;
    CMyNewEdit m_edConfirm;

protected:
    BOOL OnInitDialog() override;
    void CreateExtraFields() override;
    void PlaceExtraFields(const CRect& panel) override;
    void DrawExtraLabels(CDC& dc, const CRect& panel) override;
    void StoreInput() override;
    int FieldLeft() const override;
    int FieldWidth() const override;
};

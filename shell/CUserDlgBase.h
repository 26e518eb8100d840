#pragma once

// What the add and edit dialogs of a user share: the card with its title band, the labelled
// fields, the normal/administrator pair and Save and Cancel. Save checks the input in the
// derived dialog's order, warns about the first fault with the dialog left open and all input
// kept, and otherwise ends with OK.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "platform/CDialog.h"
#include "platform/CString.h"

class CUserDlgBase : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr int kMinPasswordLength = 6;

    // The id of the text that refuses the input, 0 when it may be saved.
    virtual int CheckInput() = 0;
    // Chooses the administrator (TRUE) or the normal user of the pair.
    void ChooseAdministrator(BOOL administrator);
    int ChosenLevel() const;
    void Save();

    CMyNewEdit m_edName;
    CMyNewEdit m_edMnemonic;
    CMyNewEdit m_edPassword;
    CMyButton m_btnSave;
    CMyButton m_btnCancel;
    CMyCheckButton m_chkNormal;
    CMyCheckButton m_chkAdministrator;
    // Whether the administrator choice may be clicked at all.
    BOOL m_bAdministratorAllowed = 1;

protected:
    struct tagIds
    {
        UINT name, mnemonic, password, normal, administrator, save, cancel;
    };

    CUserDlgBase(const tagIds& ids, int panelHeight);

    BOOL OnInitDialog() override;
    // Enter does not save; Esc cancels, as the Cancel button does.
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // The dialog's own fields beyond the shared ones, and their rows of labels.
    virtual void CreateExtraFields() {}
    virtual void PlaceExtraFields(const CRect&) {}
    virtual void DrawExtraLabels(CDC&, const CRect&) {}
    // Fills the owner's record from the fields after the checks passed.
    virtual void StoreInput() = 0;
    // Where labels end and fields begin, and the fields' width, in design units.
    virtual int FieldLeft() const { return 120; }
    virtual int FieldWidth() const { return 240; }

    void StyleEdit(CMyNewEdit& edit);
    void DrawLabel(CDC& dc, const CRect& panel, int textId, int top, int bottom);
    static bool IsNameTaken(const CString& name);
    CRect PanelRect() const;

private:
    void StyleRoleButton(CMyCheckButton& button);
    void Layout();

    tagIds m_ids;
    int m_nPanelHeight;
    KitSnapshot m_backdrop;
};

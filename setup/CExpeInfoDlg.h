#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyNewEdit.h"
#include "platform/CDialog.h"

#include <utility>

class CExperimentInfo;

// The left pane of the basic settings page: the experiment's name, its data folder with a
// browse button, and its comments.
class CExpeInfoDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT IDC_BROWSE = 10106;
    static constexpr UINT IDC_COMMENTS = 10110;
    static constexpr UINT IDC_NAME = 10111;
    static constexpr UINT IDC_FOLDER = 10112;
    static constexpr UINT WM_FIELD_EDITED = CMyNewEdit::kTextEdited; // 7053
    // The name field's tag in its edit notifications; the other fields have 0.
    static constexpr int kNameFieldTag = 1;
    // Results of the field-edited handler.
    enum eRenameResult
    {
        RENAME_NO_CONTAINER = 1,
        RENAME_HANDLED = 2,
    };

    CExpeInfoDlg();

    virtual void CreateControls();
    virtual void StyleControls();
    virtual void Layout();
    virtual void ShowControls();
    virtual void SetTexts();
    virtual void GetExperimentInfo(CExperimentInfo* info) const;
    virtual void SetExperimentInfo(CExperimentInfo* info);
    virtual void EnableControls(BOOL enable);
    virtual void ClearFields();
    virtual int RefreshLanguage();

    int SetEditMode(int newMode) override;
    CString GetExperimentNameText() const { return m_edName.GetText(); }
    CString GetFolderText() const { return m_edFolder.GetText(); }

    CMyButton m_btnBrowse{FALSE};
    CMyNewEdit m_edName;
    CMyNewEdit m_edFolder;
    CMyNewEdit m_edComments;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnBrowse();
    void RefuseUnusableName();
    int OnFieldEdited();
    int FieldColumn() const;

    BOOL m_bInitialised = 0;
};

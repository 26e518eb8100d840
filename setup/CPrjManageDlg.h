#pragma once

// The project library area of the main window: the list of every project of the user's library
// beside the project editor, and the commands New, Open (a project file or the project inside a
// template file), Save and Delete. Row i of the list always shows project i of the library.
// Saving writes the whole library and tells every open experiment's setup page about the saved
// project (its chooser gains or refreshes the row); deleting a saved project removes its row
// there.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyLstCtrl.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "setup/CPrjManageBaseInfoDlg.h"

class CAmploraDlg;
class CReagentItem;
class CReagentItemManager;

class CPrjManageDlg : public CDialogEx, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kBasicInfoTabId = 11235;
    static constexpr UINT kAdvancedTabId = 11236;
    static constexpr UINT kNewId = 10118;
    static constexpr UINT kOpenId = 10119;
    static constexpr UINT kSaveId = 10120;
    static constexpr UINT kDeleteId = 10128;
    // The library's file and a template's project.
    static constexpr const char16_t* kProjectExtension = u"qprj";
    static constexpr const char16_t* kTemplateExtension = u"qsts";

    // List columns.
    enum eListColumn
    {
        COL_NUMBER = 0,
        COL_NAME = 1,
        COL_TYPE = 2,
    };
    // Results of the list operations and the message handlers.
    static constexpr int kDone = 0;
    static constexpr int kNoLibrary = -1;      // FillProjectList, RefreshTypeCells, OnProjectRowSelected
    static constexpr int kNothingSelected = 1; // OnProjectRowSelected
    static constexpr int kDyeNoRows = -1;      // OnDyeNameChanged
    static constexpr int kDyeNoSelection = -3;
    static constexpr int kDyeNoLibrary = -4;
    static constexpr int kDyeNoProject = -6;
    // Reaction volumes a project may be saved with, in µL.
    static constexpr int kMinVolume = 10;
    static constexpr int kMaxVolume = 50;

    explicit CPrjManageDlg(CAmploraDlg* mainWindow);

    BOOL OnInitDialog() override;
    int RefreshLanguage();

    int FillProjectList();
    void AddProjectRow(int row, const CReagentItem* project);
    int RefreshTypeCells();
    void ShowProject(CReagentItem* project, BOOL applyEditable);
    // A field of the editor's base-information pane changed: 23 name, 22 type.
    void ApplyBaseInfoChange(int tag, CString text);
    // The list text of a project type (empty for an unknown one).
    static CString TypeText(int type);

    void OnNewProject();
    void OnOpenProject();
    void OnSaveProject();
    void OnDeleteProject();
    LRESULT OnProjectRowSelected();
    LRESULT OnDyeNameChanged();

    CMyLstCtrl& GetProjectList() { return m_projectList; }
    CPrjManageBaseInfoDlg& GetEditor() { return m_editor; }
    CMyButton& GetBasicInfoTab() { return m_basicInfoTab; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void CreateControls();
    void StyleButtons();
    void SetupList();
    void SetListFonts();
    void SetColumnTitles();
    void SetTexts();
    void Layout();
    void ShowBasicInfoPage();
    int FirstSelectedRow() const;
    void SelectOnly(int row);
    // A project new to the library: listed, selected, shown, appended.
    void AppendProject(CReagentItemManager& library, CReagentItem* project);
    // The file chosen in Open read into project; false when it could not be read.
    bool ReadProjectFrom(const CString& path, const CString& extension, CReagentItem& project);
    // The first of the Save checks that fails shows its message; false then.
    bool CheckBeforeSave();
    void RenumberRows(int from);
    void ShowEmptyReadOnlyEditor();

    int m_nBandHeight = 40;
    CMyLstCtrl m_projectList;
    CPrjManageBaseInfoDlg m_editor;
    CMyButton m_basicInfoTab{FALSE};
    CMyButton m_advancedTab{FALSE};
    CMyButton m_newButton{FALSE};
    CMyButton m_openButton{FALSE};
    CMyButton m_saveButton{FALSE};
    CMyButton m_deleteButton{FALSE};
    int m_bCreated = 0;
    CAmploraDlg* m_pMainWindow = nullptr;
    CWnd* m_pCurTabButton = nullptr;
    CWnd* m_pCurTabPage = nullptr;
    int m_nTabBandHeight = 40;
    int m_nTabHeight = 32;
    int m_nTabAreaWidth = 244;
    int m_nTabWidth = 120;
};

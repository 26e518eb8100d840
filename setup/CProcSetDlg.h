#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CInterfaceA.h"
#include "controls/CInterfaceB.h"
#include "controls/CMyButton.h"
#include "controls/CMyInsertBt.h"
#include "controls/CMyLstCtrl.h"
#include "controls/tagLegend.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CTubeInfo.h"
#include "platform/CDialog.h"
#include "setup/CMySamPalteDlg.h"
#include "setup/CPrjBaseInfoDlg.h"
#include "setup/CSamBaseInfoEditDlg.h"
#include "workspace/CMySegDlg.h"

#include <vector>

class CExperimentData;
class CMiddleDlg;
class CReagentItem;

// The setup page of one open experiment: the project (or, at the simplified level, template)
// chooser, the project's base information, the protocol with its five buttons, the plate and
// the well editor of the selected wells. Choosing a project writes into the experiment document
// at once; the wells, the protocol and the base fields stay here until the experiment window
// commits them.
class CProcSetDlg : public CDialogEx,
                    public CFontSet,
                    public CInterfaceA,
                    public CEditModeAbs,
                    public CInterfaceB
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kInsertSegmentId = 11157;
    static constexpr UINT kInsertStepId = 11158;
    static constexpr UINT kEditStepId = 11159;
    static constexpr UINT kEditSegmentId = 11160;
    static constexpr UINT kDeleteId = 11161;
    static constexpr UINT kAddCycleId = 11162;
    static constexpr UINT kSegmentBeforeId = 11163;
    static constexpr UINT kSegmentAfterId = 11164;
    static constexpr UINT kSegmentAppendId = 11165;
    static constexpr UINT kStepBeforeId = 11166;
    static constexpr UINT kStepAfterId = 11167;
    static constexpr UINT kStepAppendId = 11168;

    // Results of applying a project or a template.
    enum eApplyResult
    {
        APPLY_DONE = 0,
        APPLY_NO_OWNER = -1,
        APPLY_NO_DOCUMENT = -2,
        APPLY_NO_ROW = -3,
        APPLY_NOT_IN_CATALOGUE = -4,
        APPLY_NO_FILE = -5,
        APPLY_OPEN_FAILED = -6,
        APPLY_KEPT = -7, // the user kept the protocol and wells edited since
    };
    // Results of OnProjectChosen.
    enum eChosenResult
    {
        CHOSEN_APPLIED = 0,
        CHOSEN_NO_ROW = 1,
        CHOSEN_NO_LIBRARY = 2,
        CHOSEN_NO_PROJECT = 4,
        // The user kept the protocol and targets edited since the last project was applied.
        CHOSEN_KEPT = 5,
    };
    // Asked before a project or template replaces what the user edited.
    static constexpr int kTextReplaceEdits = 1592;
    // Results of UpdateProjectRow and RemoveProjectRow.
    enum eRowResult
    {
        ROW_DONE = 0,
        ROW_NEGATIVE = -1,
        ROW_BEYOND_ROWS = -2,
        ROW_NO_LIBRARY = -3,
        ROW_BEYOND_LIBRARY = -4,
        ROW_NO_PROJECT = -5,
    };
    // Results of ApplyChannelTarget.
    enum eTargetResult
    {
        TARGET_DONE = 0,
        TARGET_OUTSIDE_PLATE = -1,
        TARGET_NO_CHANNEL = -2,
    };

    explicit CProcSetDlg(CMiddleDlg* owner = nullptr);
    ~CProcSetDlg() override;

    BOOL OnInitDialog() override;

    // What the experiment window asks.
    void ResetPage();
    int LoadExperiment(CExperimentData* document);
    // Shows the selected wells in the well editor: 0 none selected, 1 shown.
    int OnPlateSelChanged();
    int RefreshWellEditor() { return OnPlateSelChanged(); }
    void SelectChooserRow(int row);
    int InsertAssayRow(int index);
    int RefreshLanguage();
    int SetEditMode(int newMode) override;
    const CLinkList<CSegItemInfo>& GetProtocol() const { return m_segDlg.Segments(); }
    void SetProtocol(const CLinkList<CSegItemInfo>& protocol);

    // What the experiments container spreads after the project library changed.
    int UpdateProjectRow(int index, BOOL added);
    int RemoveProjectRow(int index);

    // The sample page's well changes.
    int UpdateWells(std::vector<int> wells, std::vector<CTubeInfo> tubes);

    // The chooser.
    int FillProjectRows();
    int FillTemplateRows();
    int OnChooserItemChosen();
    int OnProjectChosen();
    int ApplyProjectToExperiment(const CReagentItem* project);
    int ApplyTemplateToExperiment();

    // The listeners' callbacks.
    int ApplyChannelTarget(tagTargetEdit edit) override;
    void ApplyWellField(int fieldId, CString text, int value, double realValue) override;
    void OnBaseInfoChanged(int fieldId, CString text, int value, double realValue) override;
    // Hands the listed wells to the sample page: -1 when the list is empty.
    int SyncWells(const std::vector<int>& wells);
    int SyncSelectedWells() { return SyncWells(m_selectedWells); }

    CMySegDlg& GetProtocolView() { return m_segDlg; }
    CMySamPalteDlg& GetPlate() { return m_plate; }
    CSamBaseInfoEditDlg& GetWellEditor() { return m_wellEditor; }
    CPrjBaseInfoDlg& GetBaseInfoPane() { return m_baseInfo; }
    CMyLstCtrl& GetChooser() { return m_chooser; }
    const std::vector<int>& GetSelectedWells() const { return m_selectedWells; }
    // The library index of a chooser row, or -1.
    int ProjectIndexOfRow(int row) const;

    CMyInsertBt insertSegmentButton;
    CMyInsertBt insertStepButton;
    CMyButton editStepButton{FALSE};
    CMyButton editSegmentButton{FALSE};
    CMyButton deleteButton{FALSE};

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CExperimentData* OwnerDocument() const;
    bool HasOwnerWindow() const;
    void CreateControls();
    void InitChooser();
    void InitPlate();
    void InitLegend();
    void StyleButtons();
    void StyleProtocolView();
    void SetChooserTitles();
    void SetChooserFonts();
    void SetButtonTexts();
    void ShowControls();
    void Layout();
    void LayoutProtocolColumn();
    void EmptyProtocolView();
    void InsertChooserRow(int row, int number, const CString& name);
    void RenumberChooser(int from);
    int SelectedChooserRow() const;
    int DocumentChannelCount() const;
    void ShowProjectBaseInfo(const CReagentItem& project);
    // The protocol and the wells' channel set-up (selection, dye, target) as one text.
    CString ProtocolAndTargetsKey() const;
    // What the page shows now counts as not edited by the user.
    void NoteShownSetup();
    // true when nothing was edited since, or the user agreed to replace the edits; otherwise the
    // chooser shows the row applied before again.
    bool MayReplaceEdits();

    CMiddleDlg* m_pOwner;
    CMyLstCtrl m_chooser;
    CPrjBaseInfoDlg m_baseInfo;
    CMySegDlg m_segDlg;
    CMySamPalteDlg m_plate;
    CSamBaseInfoEditDlg m_wellEditor;
    std::vector<int> m_selectedWells;
    // The library index behind each project row (null library entries get no row).
    std::vector<int> m_rowProjects;
    tagLegend m_legend;
    int m_bInitialised = 0;
    int m_nProtocolColumnLeft = 0; // x of the protocol buttons' column, set by LayoutProtocolColumn
    // ProtocolAndTargetsKey when the page last loaded or applied a set-up.
    CString m_strShownSetup;
};

// The flat protocol-button look and the split-button look, shared with the project editor.
void StyleProtocolButton(CMyButton* button);
void StyleInsertButton(CMyInsertBt* button);

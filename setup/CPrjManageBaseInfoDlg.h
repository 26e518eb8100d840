#pragma once

// The editor of one project on the project library page: its base information (name, type,
// reaction volume) in the base-information pane, its channels with dyes and targets, the
// amplification parameters per dye and target, the melt parameters per channel, the crosstalk
// matrix and the thermal protocol in the protocol view with its buttons. It keeps no project of
// its own: the page loads a project into it and has it written back on Save. Edits of a channel's
// dye or target are carried into the other tables at once (one way only).
//
// The member functions are spread over CPrjManageBaseInfoDlg.cpp (the editor, protocol commands,
// layout, painting) and CPrjManageBaseInfoDlgTables.cpp (the four tables).

#include "analysis/AmplifyParaGrid.h"
#include "controls/CFontSet.h"
#include "controls/CInterfaceB.h"
#include "controls/CMyButton.h"
#include "controls/CMyInsertBt.h"
#include "controls/CMyLstCtrl.h"
#include "external/cyclonix/CLinkList.h"
#include "platform/CDialog.h"
#include "platform/CString.h"
#include "setup/CPrjBaseInfoDlg.h"
#include "workspace/CMySegDlg.h"

class CDataAnalysisPara;
class CReagentItem;

class CPrjManageBaseInfoDlg : public CDialogEx, public CInterfaceB, public CFontSet
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 129;
    static constexpr UINT kInsertSegmentId = 11178;
    static constexpr UINT kInsertStepId = 11179;
    static constexpr UINT kEditStepId = 11180;
    static constexpr UINT kEditSegmentId = 11181;
    static constexpr UINT kDeleteId = 11182;
    static constexpr UINT kSegmentBeforeId = 11257;
    static constexpr UINT kSegmentAfterId = 11258;
    static constexpr UINT kSegmentAppendId = 11259;
    static constexpr UINT kStepBeforeId = 11260;
    static constexpr UINT kStepAfterId = 11261;
    static constexpr UINT kStepAppendId = 11262;
    static constexpr UINT kAddTargetId = 11365;
    static constexpr UINT kDeleteTargetId = 11366;
    // To the parent after a channel's dye changed: (0, 0); the channel and the dye are read from
    // GetChangedDyeChannel and GetChangedDyeName.
    static constexpr UINT WM_DYE_NAME_CHANGED = WM_USER + 6037; // 7061
    // Melt table input on (1) or off (0); passed on to the parent.
    static constexpr UINT WM_MELT_INPUT = WM_USER + 6018; // 7042

    // Channel table rows.
    enum eChannelRow
    {
        CHANNEL_ROW_WAVELENGTHS = 0,
        CHANNEL_ROW_DYE = 1,
        CHANNEL_ROW_ENABLED = 2,
        CHANNEL_ROW_TARGET = 3,
        CHANNEL_ROW_COUNT = 4,
    };
    static constexpr int kFirstChannelColumn = 2;
    // The dye choices stop after the fifth channel.
    static constexpr int kChannelsWithDyeChoices = 5;

    // Amplification table columns.
    enum eAmplifyColumn
    {
        AMP_NUMBER = AMPLIFY_GRID_NUMBER,
        AMP_DYE = AMPLIFY_GRID_DYE,
        AMP_TARGET = AMPLIFY_GRID_TARGET,
        AMP_AUTO_BASELINE = AMPLIFY_GRID_AUTO_BASELINE,
        AMP_BASELINE_START = AMPLIFY_GRID_BASELINE_START,
        AMP_BASELINE_END = AMPLIFY_GRID_BASELINE_END,
        AMP_AUTO_THRESHOLD = AMPLIFY_GRID_AUTO_THRESHOLD,
        AMP_RN_THRESHOLD = AMPLIFY_GRID_RN_THRESHOLD,
        AMP_DELTA_RN_THRESHOLD = AMPLIFY_GRID_DELTA_RN_THRESHOLD,
        AMP_LIMIT = AMPLIFY_GRID_LIMIT,
        AMP_CUT_OFF = AMPLIFY_GRID_CUT_OFF,
        AMP_COLUMN_COUNT = AMPLIFY_GRID_COLUMNS,
    };
    // Melt table columns.
    enum eMeltColumn
    {
        MELT_NUMBER = 0,
        MELT_DYE,
        MELT_TARGET,
        MELT_MIN_TEMP,
        MELT_MAX_TEMP,
        MELT_PEAK,
        MELT_COLUMN_COUNT,
    };

    // Results of the table operations.
    static constexpr int kDone = 0;
    static constexpr int kNoChannel = -1;        // ShowChannels, SaveChannels
    static constexpr int kNoParameters = -1;     // Show/Save of amplification and melt rows
    static constexpr int kEmptyTable = 1;        // SaveAmplifyRows, SaveMeltRows
    static constexpr int kCountRefused = -2;     // SaveAmplifyRows, SaveMeltRows
    static constexpr int kNoDimension = -1;      // SetupCrosstalk: n < 1
    static constexpr int kNoMatrix = -2;         // ShowCrosstalk
    static constexpr int kNothingToSave = -1;    // SaveCrosstalk: no matrix or an empty table
    static constexpr int kDimensionDiffers = -2; // SaveCrosstalk: the table is not the project's size
    static constexpr int kRenameNoRows = -1;     // RenameCrosstalkChannel
    static constexpr int kRenameFewColumns = -2;
    static constexpr int kRenameNotSquare = -3;
    static constexpr int kRenameNegative = -4;
    static constexpr int kRenameBeyond = -5;
    // CheckTargets.
    static constexpr int kTargetsOk = 0;
    static constexpr int kRowWithoutDye = 1;
    static constexpr int kTargetTwice = 2;

    CPrjManageBaseInfoDlg();

    BOOL OnInitDialog() override;

    // The whole project into the editor, and the editor back into a project; 0.
    int LoadFromItem(CReagentItem* project);
    int SaveToItem(CReagentItem* project);
    int RefreshLanguage();
    // Whether the base information and the four tables take input; the protocol and the buttons
    // always do.
    void SetEditable(BOOL editable);
    int GetEditable() const { return m_bEditable; }

    // The four tables.
    int ShowChannels(CReagentItem* project);
    int SaveChannels(CReagentItem* project);
    int ShowAmplifyRows(CDataAnalysisPara* parameters);
    int SaveAmplifyRows(CDataAnalysisPara* parameters);
    int ShowMeltRows(CDataAnalysisPara* parameters);
    int SaveMeltRows(CDataAnalysisPara* parameters);
    int SetupCrosstalk(int n, const CLinkList<CString>& dyeNames);
    int ShowCrosstalk(const double* matrix, int n);
    // Writes the table into an n × n matrix; the table must have exactly n rows.
    int SaveCrosstalk(double* matrix, int n);
    // The message for the first number of the three tables that is not a number inside its
    // range, empty when all are. A cell still showing project's own value is not checked: it keeps
    // that value exactly when saved.
    CString FirstRefusedNumber(const CReagentItem* project) const;
    int RenameCrosstalkChannel(int channel, const CString& dye);
    int CheckTargets() const;
    void RefreshExtraDyeChoices();

    void OnBaseInfoChanged(int fieldId, CString text, int value, double realValue) override;

    int GetChangedDyeChannel() const { return m_nChangedDyeChannel; }
    const CString& GetChangedDyeName() const { return m_strChangedDyeName; }

    CPrjBaseInfoDlg& GetBaseInfo() { return m_baseInfo; }
    CMyLstCtrl& GetChannelList() { return m_channelList; }
    CMyLstCtrl& GetAmplifyList() { return m_amplifyList; }
    CMyLstCtrl& GetMeltList() { return m_meltList; }
    CMyLstCtrl& GetCrosstalkList() { return m_crosstalkList; }
    CMySegDlg& GetProtocolView() { return m_segDlg; }
    CMyButton& GetDeleteTargetButton() { return m_deleteTargetButton; }
    CMyInsertBt& GetInsertSegmentButton() { return m_insertSegmentButton; }
    CMyInsertBt& GetInsertStepButton() { return m_insertStepButton; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    // Editor.
    void CreateControls();
    void StyleButtons();
    void StyleProtocolView();
    void Layout();
    // The bottom row of panels takes what the editor has left below the two upper rows.
    int BottomRowHeight() const;
    // Every table's rows shown whole where its height allows.
    void FitTableRows();
    void SetTexts();
    void SetButtonTexts();
    LRESULT OnMeltInput(WPARAM wParam);
    void PaintPanels(CDC& dc);

    // Tables.
    void StyleTable(CMyLstCtrl& table, int rowHeight);
    void SetupAmplifyTable();
    void SetupMeltTable();
    void SetAmplifyTitles();
    void SetAmplifyWidths();
    void SetMeltTitles();
    void SetChannelTitles();
    void FillAmplifyRow(int row, const struct tagAnaAmplifyPara& para);
    void RenumberAmplifyRows(int from);
    int ChannelCount() const;
    void AddTarget();
    void DeleteTargets();
    LRESULT OnAmplifyRowClicked();
    LRESULT OnChannelCellChanged(int row, int col);
    void CopyIntoLinkedRow(CMyLstCtrl& table, int row, int col, const CString& text);

    CPrjBaseInfoDlg m_baseInfo;
    CMyLstCtrl m_channelList;
    CMyLstCtrl m_amplifyList;
    CMyButton m_addTargetButton{FALSE};
    CMyButton m_deleteTargetButton{FALSE};
    CMyLstCtrl m_meltList;
    CMyLstCtrl m_crosstalkList;
    CMySegDlg m_segDlg;
    CMyInsertBt m_insertSegmentButton;
    CMyInsertBt m_insertStepButton;
    CMyButton m_editStepButton{FALSE};
    CMyButton m_editSegmentButton{FALSE};
    CMyButton m_deleteButton{FALSE};
    CFontSet m_leftPanelFont;
    int m_nChangedDyeChannel = -1;
    CString m_strChangedDyeName;
    int m_bCreated = 0;
    int m_bEditable = 1;
};

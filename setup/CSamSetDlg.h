#pragma once

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CInterfaceC.h"
#include "controls/CMyButton.h"
#include "controls/tagLegend.h"
#include "external/cyclonix/CTubeInfo.h"
#include "platform/CDialog.h"
#include "setup/CMySamPalteDlg.h"
#include "setup/CSamInfoDlg.h"
#include "setup/CSamLst.h"

#include <vector>

class CExperimentData;
class CMiddleDlg;

// The sample page of one open experiment: the wells as a plate or as a table of the wells that
// hold a sample (both views share one selection), and beside them the sample information form of
// the selected wells. The form's edits go into the selected wells here and on the setup page; the
// setup page's changes come back through UpdateWells. The plate's records are the page's working
// copy: the experiment window stores the setup page's plate when it saves.
class CSamSetDlg : public CDialogEx, public CFontSet, public CEditModeAbs, public CInterfaceC
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 104;
    static constexpr UINT IDC_PLATE_MODE = 11046;
    static constexpr UINT IDC_TABLE_MODE = 11047;
    static constexpr int kColumnCount = 18;
    enum eColumn
    {
        COL_NUMBER = 0,
        COL_WELL = 1,
        COL_TYPE = 2,
        COL_SAMPLE_NAME = 3,
        COL_SAMPLE_ID = 4,
        COL_QUANTITY = 5,
        COL_TUBE_NAME = 6,
        COL_PATIENT_NAME = 7,
        COL_SEX = 8,
        COL_COMMENTS = 17,
    };
    // Results of SetExperimentField.
    enum eExperimentFieldResult
    {
        EXPERIMENT_FIELD_OTHER = 0,
        EXPERIMENT_FIELD_SET = 1,
        EXPERIMENT_FIELD_NO_OWNER = -1,
        EXPERIMENT_FIELD_NO_DOCUMENT = -2,
    };

    explicit CSamSetDlg(CMiddleDlg* owner = nullptr);
    ~CSamSetDlg() override;

    // What the experiment window asks.
    int LoadExperiment(CExperimentData* document);
    // The table rebuilt from the wells that hold a sample, in well order; then the table's
    // selection and the form follow the plate again. Position i of the vector is well i.
    void FillSampleTable(const std::vector<CTubeInfo*>& wells, BOOL redraw);
    void FillSampleTableFromRecords(const std::vector<CTubeInfo>& wells, BOOL redraw);
    void RefillSampleTableFromPlate();
    // 1, or 0 when the plate cannot be read (the form is cleared and disabled).
    int OnPlateSelChanged();
    // The table's selection taken by the plate and the form: 1, or 0 with no selected row.
    int OnTableSelChanged();
    // The setup page's changed wells, index-aligned with their records. 0.
    int UpdateWells(const std::vector<int>& wells, const std::vector<CTubeInfo>& tubes);
    int RefreshLanguage();
    int SetEditMode(int newMode) override;

    // What the form reports.
    void OnSampleFieldChanged(int fieldId, CString text, int value, double realValue) override;
    int SetExperimentField(int fieldId, const CString& text);
    // The selected wells' records to the setup page: -1 with no selected well, else 0.
    int SyncSelectedWells();

    // TRUE shows the plate, FALSE the table.
    void ShowPlateMode(BOOL plate);
    BOOL IsPlateMode() const { return m_bPlateMode; }

    CMySamPalteDlg& GetPlate() { return m_plate; }
    CSamLst& GetTable() { return m_table; }
    CSamInfoDlg& GetForm() { return m_form; }
    CMyButton& GetModeButton(BOOL plate) { return plate ? m_plateButton : m_tableButton; }
    const std::vector<int>& GetRowMap() const { return m_rowMap; }
    const std::vector<int>& GetSelectedWells() const { return m_selectedWells; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void InitLegend();
    void StyleModeButtons();
    void InitTable();
    void SetTableFonts();
    void SetTableTitlesAndWidths();
    void InitPlate();
    void SetPlateFonts();
    void Layout();
    CRect CapsuleRect() const;
    // Rows for the listed wells (well index, record), in the given order.
    void FillRows(const std::vector<std::pair<int, const CTubeInfo*>>& wells, BOOL redraw);
    void WriteCells(int row, const CTubeInfo& tube, int firstColumn, int lastColumn);
    int RowOfWell(int well) const;
    CTubeInfo PlateRecord(int well) const;
    void ShowRecordsInForm(bool merged);
    void DisableForm();

    CMiddleDlg* m_pOwner;
    CMySamPalteDlg m_plate;
    CSamLst m_table;
    CSamInfoDlg m_form;
    CMyButton m_plateButton{FALSE};
    CMyButton m_tableButton{FALSE};
    BOOL m_bPlateMode = TRUE;
    std::vector<int> m_rowMap;
    std::vector<int> m_selectedWells;
    tagLegend m_legend;
    int m_bInitialised = 0;
};

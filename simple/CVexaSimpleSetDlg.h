#pragma once

#include "analysis/CParamPopupDlg.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyLstCtrl.h"
#include "external/cyclonix/CReportTemplateData.h"

#include <memory>

// The report templates of the simplified workflow and the sample-ID order mode. Every edit goes
// to a working copy of the shared templates, which OK stores and saves; import and export read
// and write their files at once.
class CVexaSimpleSetDlg : public CParamPopupDlg
{
public:
    static constexpr UINT kOkId = 11307;
    static constexpr UINT kCancelId = 11308;
    static constexpr UINT kOrderOption1Id = 11310;
    static constexpr UINT kOrderOption2Id = 11311;
    static constexpr UINT kAddId = 13001;
    static constexpr UINT kEditId = 13002;
    static constexpr UINT kDeleteId = 13003;
    static constexpr UINT kImportId = 13013;
    static constexpr UINT kExportId = 13014;

    enum eColumn
    {
        COL_MARK,
        COL_NUMBER,
        COL_NAME,
        COLUMN_COUNT
    };

    CVexaSimpleSetDlg();
    ~CVexaSimpleSetDlg() override = default;

    BOOL OnInitDialog() override;
    void FillTemplateGrid();

    void OnSaveSettings();
    void OnOrderOption1();
    void OnOrderOption2();
    void OnAddTemplate();
    void OnEditTemplate();
    void OnDeleteTemplate();
    void OnImportTemplate();
    void OnExportTemplate();

    std::unique_ptr<CReportTemplateData> m_pWorking;
    CMyLstCtrl m_grid;
    CMyCheckButton m_chkOrder1;
    CMyCheckButton m_chkOrder2;
    CMyButton m_btnOk{FALSE};
    CMyButton m_btnCancel{FALSE};
    CMyButton m_btnAdd{FALSE};
    CMyButton m_btnEdit{FALSE};
    CMyButton m_btnDelete{FALSE};
    CMyButton m_btnImport{FALSE};
    CMyButton m_btnExport{FALSE};

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // OK and Enter confirm.
    void OnSave() override { OnSaveSettings(); }
    void DrawPanelExtras(CDC& dc, const CRect& panel) override;

private:
    void CreateButtons();
    void CreateOptions();
    void CreateColumns();
    void PlaceOrderOptions();
    void LayOut();
    void ChooseOrder(int mode);
    // The first selected row, or -1 after the "select a row" tip.
    int SelectedTemplate();
    void InsertTemplateRow(int index);
};

#pragma once

// The assay page of a simplified experiment: the assay catalogue with a last row for no assay,
// where a click copies the assay's plate, protocol, analysis parameters and project into the
// experiment; opening experiment files and templates, deleting an assay, exporting the sample-ID
// template and the report, the report template and the experiment's comments.

#include "controls/CEditModeAbs.h"
#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyLstCtrl.h"
#include "controls/CMyNewCb.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "platform/CDialog.h"

class CExperimentData;
class CVexaPageHost;
class CVexaWorkDlg;

class CAssaySelDlg : public CDialogEx, public CFontSet, public CEditModeAbs
{
public:
    static constexpr UINT IDC_OPEN_DATA = 11291;
    static constexpr UINT IDC_OPEN_TEMPLATE = 11313;
    static constexpr UINT IDC_DELETE_ASSAY = 11292;
    static constexpr UINT IDC_EXPORT_SAMPLE_IDS = 11293;
    static constexpr UINT IDC_EXPORT_REPORT = 11306;
    static constexpr UINT IDC_CUT_OFFS = 11363;
    static constexpr UINT IDC_REPORT_TEMPLATE = 130012;
    static constexpr UINT IDC_COMMENTS = 10110;
    static constexpr int kButtonCount = 6;
    enum eChooseResult
    {
        CHOOSE_DONE = 0,
        CHOOSE_NO_PAGE = -1,
        CHOOSE_NO_DOCUMENT = -2,
        CHOOSE_NO_ROW = -3,
        CHOOSE_ROW_BEYOND = -4,
        CHOOSE_FILE_MISSING = -5,
        CHOOSE_FILE_UNREADABLE = -6,
        CHOOSE_RUN_KEPT = -7, // the experiment has run: its data are not replaced
    };

    explicit CAssaySelDlg(CVexaPageHost* owner);

    int SetEditMode(int newMode) override;
    void SetExperimentData(CExperimentData* document);
    // The document's comments in the comments field.
    void ShowComments();
    void FillAssayList();
    void SelectTemplateRow();
    void SelectRow(int index);
    void InsertRow(int index);
    void RemoveRow(int index);
    void FillReportTemplateCombo();
    int ChooseAssay();
    void MoveAssayToFront(int index);
    // After the cut-off editor was confirmed: the page's analysis parameters go into the assay's
    // file, and Ct values are found again when something changed on a run's data.
    void TakeCutOffs(BOOL changed);
    // Runs the cut-off editor on the page's analysis parameters, then takes what it stored.
    void EditCutOffs();

    CMyLstCtrl& GetList() { return m_list; }
    CMyNewCb& GetReportTemplateCombo() { return m_reportTemplate; }
    CMyNewEdit& GetCommentsEdit() { return m_comments; }
    CMyButton& GetButton(UINT id);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;

private:
    void CreateControls();
    void StyleControls();
    void SetUpList();
    void Layout();
    void UpdateTexts();
    int ButtonWidth() const;
    CVexaWorkDlg* Container() const;
    void DeleteSelectedAssay();
    void CopyAssayInto(CExperimentData& document, const CExperimentData& assay, const CString& title);
    void SetRowCheck(int row);
    // The catalogue position of the assay a row names; -1 for the "NONE" row or a title the
    // catalogue no longer holds.
    int CatalogueIndexOfRow(int row) const;

    CVexaPageHost* m_pOwner;
    CExperimentData* m_pExpData = nullptr;
    CMyButton m_buttons[kButtonCount];
    CMyLstCtrl m_list;
    CMyNewCb m_reportTemplate;
    CMyNewEdit m_comments;
    CRectManage m_paintRegions;
    BOOL m_bCreated = 0;
};

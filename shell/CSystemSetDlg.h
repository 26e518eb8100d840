#pragma once

// The editor of the system defaults every new experiment starts from: the amplification and melt
// rows, the curve filters and the two crosstalk matrices of theApp. Modal; Save copies the page
// back into theApp and ends with IDOK, Cancel ends with IDCANCEL and changes nothing. The dialog
// never writes a file: the caller saves a.s after IDOK.
//
//     CSystemSetDlg dialog(this);
//     if (dialog.DoModal() == IDOK)
//         theApp.SaveSystemSettings();
//
// The last channel (the calibration channel) is neither shown nor changed.

#include "controls/CFontSet.h"
#include "controls/CMyButton.h"
#include "controls/CMyCheckButton.h"
#include "controls/CMyLstCtrl.h"
#include "controls/CMyNewEdit.h"
#include "controls/CRectManage.h"
#include "controls/KitPainting.h"
#include "controls/NumberEntry.h"
#include "platform/CDialog.h"

#include <vector>

class CSystemSetDlg : public CDialogEx, public CFontSet, public CRectManage
{
public:
    using CDialogEx::SetFont;
    using CFontSet::SetFont;

    static constexpr UINT kTemplate = 130;
    static constexpr UINT IDC_DEFAULT = 11345;
    static constexpr UINT IDC_SAVE = 11346;
    static constexpr UINT IDC_CANCEL = 11347;
    static constexpr UINT IDC_MEDIAN = 11348;
    static constexpr UINT IDC_SMOOTHING_FIRST = 11349; // to 11353
    static constexpr int kSmoothingRows = 5;

    // Amplification table columns.
    enum eAmplifyColumn
    {
        AMP_NUMBER,
        AMP_DYE,
        AMP_AUTO_BASELINE,
        AMP_BASELINE_START,
        AMP_BASELINE_END,
        AMP_AUTO_THRESHOLD,
        AMP_RN_THRESHOLD,
        AMP_DELTA_RN_THRESHOLD,
        AMP_COLUMNS
    };
    // Melt table columns.
    enum eMeltColumn
    {
        MELT_NUMBER,
        MELT_DYE,
        MELT_MIN_TEMP,
        MELT_MAX_TEMP,
        MELT_PEAK_THRESHOLD,
        MELT_COLUMNS
    };

    // Results of the fill and save steps; a step that does not succeed is skipped.
    static constexpr int kDone = 0;
    static constexpr int kNothingToFill = -2;   // empty filter list or amplification rows, no matrix
    static constexpr int kNoChannelToShow = -3; // a matrix of one channel or none
    static constexpr int kNoMatrix = -1;        // saving: the matrix does not exist
    static constexpr int kEmptyGrid = -2;       // saving: the grid has no rows
    static constexpr int kShapeDiffers = -3;    // saving: columns are not rows + 1

    explicit CSystemSetDlg(CWnd* pParent = nullptr);

    // Checks every number of the page; the first that is not a number inside its range is said in a
    // warning and the page stays open with theApp unchanged. Otherwise copies the page into theApp
    // (amplification, melt, filters, both matrices) and ends with IDOK. The amplification table's
    // "Rn threshold" and "ΔRn threshold" are the rows' normalised and delta-Rn thresholds.
    void Save();

    // The page's children, open to the owner's tests.
    CMyLstCtrl m_ampTable;
    CMyLstCtrl m_ampCrosstalk;
    CMyLstCtrl m_meltTable;
    CMyLstCtrl m_meltCrosstalk;
    CMyCheckButton m_chkMedian;
    CMyCheckButton m_chkSmoothing[kSmoothingRows];
    CMyNewEdit m_edMedianWindow;
    CMyNewEdit m_edMedianTimes;
    CMyNewEdit m_edForward[kSmoothingRows];
    CMyNewEdit m_edBackward[kSmoothingRows];
    CMyNewEdit m_edTimes[kSmoothingRows];
    CMyButton m_btnDefault;
    CMyButton m_btnSave;
    CMyButton m_btnCancel;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter does not save; Esc cancels, as the Cancel button does.
    void OnOK() override {}

private:
    void CreateChildren();
    void StyleChildren();
    void SetUpAmplifyTable();
    void SetUpMeltTable();
    void SetUpCrosstalkLook(CMyLstCtrl& grid, ARGB headerFill);
    void SetGridFonts(CMyLstCtrl& grid, bool captionAndEditors);
    void Layout();
    CRect PanelRect() const;

    int FillFilters();
    int FillCrosstalk(CMyLstCtrl& grid, float** matrix);
    int FillAmplifyTable();
    int FillMeltTable();
    // One number of the page: its name in messages, its text, the text it showed when filled
    // (unchanged text keeps the stored value exactly) and where it is stored.
    struct tagTypedNumber
    {
        CString strField;
        CString strText;
        CString strShown;
        tagNumberRange range;
        int* pInteger = nullptr;
        double* pReal = nullptr;
        float* pFloat = nullptr;
    };
    std::vector<tagTypedNumber> TypedNumbers();
    CString FirstRefusedValue();
    void SaveTypedNumbers();
    int SaveAmplifyTable();
    int SaveMeltTable();
    void SaveFilters();
    int SaveCrosstalk(CMyLstCtrl& grid, float** matrix);

    void DrawHeading(CDC& dc, int textId, int x, int y);
    void DrawFilterLabels(CDC& dc, const CRect& panel);

    int m_nPanelWidth;
    int m_nPanelHeight;
    int m_nTitleHeight;
    KitSnapshot m_backdrop;
};

// The function bar's commands that act on the analysis page: the amplification and turbidity
// parameters, the chart bitmap and the upload of results to the laboratory information system.

#include "analysis/CDataAnaDlg.h"

#include "analysis/CAnaAmlParamDlg.h"
#include "analysis/CTurbidityParaDlg.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "shell/LisUpload.h"
#include "workspace/CMiddleDlg.h"

namespace {
constexpr int kTextNoTurbidityCalibration = 273;
constexpr int kDataAnaCommandsTextExportNotSaved = 1370;
// The same number as the filter stage used in the loading code, so a turbidity change reprocesses
// the amplification data from the point a filter change does.
constexpr int kStageTurbidity = 3;
constexpr int kNormalizedKind = 0;
constexpr int kDeltaRnKind = 1;
} // namespace

// Edits the document's own analysis parameters. A document without parameters is reported like a
// missing one, and the processing chain runs only after OK with a reported change, so confirming
// an untouched dialog leaves curves and Ct values alone.
int CDataAnaDlg::ShowAmplifyParaDlg()
{
    CExperimentData* document = Document();
    if (document == nullptr || document->GetAnalysisPara() == nullptr) {
        return PAGE_NO_OWNER;
    }
    CAnaAmlParamDlg dialog(document->GetAnalysisPara(), document->GetChannelCount());
    // The units flags are set before DoModal, one for each threshold kind, because the normalized
    // and the delta Rn thresholds can be in different units.
    dialog.m_bLogThresholds[kNormalizedKind] = document->GetThresholdLogUnits(kNormalizedKind) != 0;
    dialog.m_bLogThresholds[kDeltaRnKind] = document->GetThresholdLogUnits(kDeltaRnKind) != 0;
    if (dialog.DoModal() != IDOK) {
        return DIALOG_CANCELLED;
    }
    if (dialog.m_bChanged != 0) {
        ReprocessAfterAmplifyPara();
    }
    return DIALOG_OK;
}

int CDataAnaDlg::ShowTurbidityParaDlg()
{
    CExperimentData* document = Document();
    if (document == nullptr) {
        return PAGE_NO_OWNER;
    }
    if (document->m_pTurbidityCalib == nullptr) {
        ShowTip(Text(kTextNoTurbidityCalibration));
        return TURBIDITY_NO_CALIBRATION;
    }
    CTurbidityParaDlg dialog;
    dialog.m_pCalibrate = document->m_pTurbidityCalib;
    if (dialog.DoModal() != IDOK) {
        return DIALOG_OK;
    }
    // Saving as default and reprocessing are independent: OK with nothing changed can still store
    // the calibration without touching the curves.
    if (dialog.m_bSaveAsDefault != 0) {
        document->SaveCalibratePara();
    }
    if (dialog.m_bChanged != 0) {
        // These are the steps of ReprocessFromStage in the same order. The threshold channel is
        // shown last so that the edit takes its value from the reloaded lines.
        ProcessData(kStageTurbidity);
        FillCurves(document, TRUE);
        CalcStandardCurve(document);
        FillResultList();
        LoadThresholdsFromPara();
        RepaintThresholdCharts();
        ShowChannelThreshold();
    }
    return DIALOG_OK;
}

int CDataAnaDlg::SaveChartBitmap()
{
    CFileDialog dialog(FALSE, u".bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       u"Picture (*.bmp)|*.bmp||", this);
    if (dialog.DoModal() != IDOK) {
        return SAVE_CHART_CANCELLED;
    }
    // The chart is looked up once the file dialog has closed, from the view selector's position at
    // that moment.
    CMyDrawCurveDlg* chart = GetChartOfView(GetViewIndex());
    if (chart != nullptr && chart->m_hWnd != nullptr &&
        chart->SaveAsBitmap(dialog.GetPathName()) == CMyDrawCurveDlg::kBitmapNotWritten) {
        // A folder that refuses the file would otherwise look like a saved picture.
        ShowWarning(Text(kDataAnaCommandsTextExportNotSaved));
        return SAVE_CHART_NOT_WRITTEN;
    }
    return SAVE_CHART_DONE;
}

int CDataAnaDlg::UploadResultsToLis()
{
    std::vector<CString> ctTexts;
    // The Ct goes out as the text shown in the list, in the order the selected rows are returned.
    // With no row selected an empty vector is passed on, and the upload's own code is the answer.
    for (int row : m_resultList.m_list.GetSelectedRows()) {
        ctTexts.push_back(m_resultList.m_list.GetCellText(row, CResultList::COL_CT));
    }
    return UploadLisResults(ctTexts);
}

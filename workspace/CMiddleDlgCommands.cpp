// CMiddleDlg: the commands of its function bar that act on the experiment (save as, analyse)
// and the channel buttons' toggles.

#include "workspace/CMiddleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "shell/CAmploraApp.h"

namespace {

constexpr int kTextSaveFailed = 530;
constexpr int kStatusRunning = 4;

CString SaveFilter(int kind)
{
    CString filter;
    if (kind == CMiddleDlg::SAVE_AS_TEMPLATE) {
        filter.Format(u"QPCR Template File(*.%s)|*.%s|All File(*.*)|*.*||", u"qsts", u"qsts");
    } else {
        filter.Format(u"QPCR Data File(*.%s)|*.%s|All File(*.*)|*.*||", u"qstd", u"qstd");
    }
    return filter;
}

} // namespace

void CMiddleDlg::StorePagesToData()
{
    if (m_pExpData == nullptr) {
        return;
    }
    m_pExpData->SetSegment(m_procSet.GetProtocol());
    StoreWellsToData();
}

void CMiddleDlg::StoreWellsToData()
{
    if (m_pExpData == nullptr) {
        return;
    }
    std::vector<CTubeInfo> wells;
    m_procSet.GetPlate().GetAllTubes(wells);
    m_pExpData->SetTubeInfo(wells.data(), static_cast<int>(wells.size()));
}

int CMiddleDlg::SaveAsFile(int kind)
{
    if (m_pExpData == nullptr) {
        return SAVE_AS_CANCELLED;
    }
    StorePagesToData();
    const CString oldName = m_pExpData->GetFileName();
    const CString initialName = m_pExpData->GetStatus() == 0 ? m_pExpData->GetExpInfo()->GetExpName() : oldName;
    CFileDialog dialog(FALSE, nullptr, initialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, SaveFilter(kind), this);
    if (dialog.DoModal() != IDOK) {
        return SAVE_AS_CANCELLED;
    }
    const CString path = dialog.GetPathName();
    const int fileKind =
        kind == SAVE_AS_TEMPLATE ? CExperimentData::FILE_KIND_TEMPLATE : CExperimentData::FILE_KIND_DATA;
    // A failed save is said, and the experiment keeps its old file and tab.
    if (m_pExpData->SaveFile(path, fileKind) != CExperimentData::FILE_OK) {
        ShowWarning(Text(kTextSaveFailed) + u" " + path);
        return SAVE_AS_FAILED;
    }
    const CString title = dialog.GetFileTitle();
    if (title != oldName) {
        NameTabAfterRun(title, path);
    }
    m_pExpData->SetFilePath(path);
    return SAVE_AS_SAVED;
}

int CMiddleDlg::Analyse()
{
    if (m_pExpData == nullptr) {
        return -1;
    }
    if (!m_pExpData->HasRunData()) {
        return 1;
    }
    if (m_pExpData->GetStatus() == kStatusRunning) {
        return 2;
    }
    StoreWellsToData();
    m_dataAna.Reanalyse(m_pExpData);
    m_runMonitor.RefreshCurves(m_pExpData);
    return 0;
}

LRESULT CMiddleDlg::OnChannelToggled(int index, int state)
{
    if (m_pExpData == nullptr) {
        return 0;
    }
    if (m_nCurPage == 4) {
        m_pExpData->SetMonitorChannelBtSelectState(index, state);
        m_runMonitor.UpdateCurveVisibility(TRUE);
        m_runMonitor.RescaleCharts();
    } else if (m_nCurPage == 5) {
        m_dataAna.OnChannelButtonToggled(index, state);
    }
    return 0;
}

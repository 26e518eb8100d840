// CMiddleDlg: the commands of its function bar that act on the experiment (save as, analyse)
// and the channel buttons' toggles.

#include "workspace/CMiddleDlg.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CExperimentFile.h"
#include "external/language/LanguageText.h"
#include "platform/CFileDialog.h"
#include "shell/CAmploraApp.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kTextSaveFailed = 530;
constexpr int kTextUnsavedChanges = 1593;
constexpr int kTextRunWritesTo = 1596;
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

// Everything a data file of the document holds, as bytes: written to a temporary file and read
// back. Equal contents give equal bytes; empty when the file cannot be written or read.
std::string FileBytesOf(const CExperimentData& document)
{
    static std::atomic<unsigned> serial{0};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::temp_directory_path(error) /
                                       ("amplora-content-" + std::to_string(serial++) + ".qstd");
    if (error || CExperimentFile::Save(document, CString::FromUtf8(file.string()),
                                       CExperimentData::FILE_KIND_DATA) != CExperimentData::FILE_OK) {
        return std::string();
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::filesystem::remove(file, error);
    return bytes;
}

} // namespace

void CMiddleDlg::StorePagesToData()
{
    if (m_pExpData == nullptr) {
        return;
    }
    // The simplified workspace keeps no set-up pages of its own.
    if (m_baseSet.GetSafeHwnd() != nullptr) {
        m_baseSet.GetExperimentInfo(m_pExpData->GetExpInfo());
    }
    if (m_procSet.GetSafeHwnd() != nullptr) {
        m_procSet.GetBaseInfoPane().SaveToItem(m_pExpData->m_pReagentItem);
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
    const CString initialName =
        m_pExpData->GetStatus() == 0 ? m_pExpData->GetExpInfo()->GetExpName() : oldName;
    // A name typed without its extension still gives a file that Open lists.
    CFileDialog dialog(FALSE, kind == SAVE_AS_TEMPLATE ? u"qsts" : u"qstd", initialName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, SaveFilter(kind), this);
    // Opens where the document's file is, or else in the experiment's data folder: not in the
    // program's own folder.
    const CString filePath = m_pExpData->GetFilePath();
    const int slash = std::max(filePath.ReverseFind(u'/'), filePath.ReverseFind(u'\\'));
    const CString startFolder = slash >= 0 ? filePath.Left(slash + 1) : m_pExpData->GetExperSaveFolder();
    dialog.m_ofn.lpstrInitialDir = startFolder.IsEmpty() ? nullptr : startFolder.GetString();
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
    NoteSavedState();
    // A run never writes into the file saved here but into the file its name and folder make.
    if (kind == SAVE_AS_EXPERIMENT) {
        CString where;
        where.Format(Text(kTextRunWritesTo), m_pExpData->GetExpInfo()->GetSaveDataFileName().GetString());
        ShowTip(where);
    }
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

std::string CMiddleDlg::ContentBytes()
{
    // The simplified workspace has no set-up pages to compare.
    if (m_pExpData == nullptr || m_baseSet.GetSafeHwnd() == nullptr || m_procSet.GetSafeHwnd() == nullptr) {
        return std::string();
    }
    // What the pages show goes into a scratch document, so looking changes nothing in the
    // experiment; the experiment's own bytes hold the analysis and the run.
    CExperimentData pages;
    pages.SetPlateInfo(0, 1, 0, m_pExpData->GetColCount(), m_pExpData->GetRowCount());
    m_baseSet.GetExperimentInfo(pages.GetExpInfo());
    m_procSet.GetBaseInfoPane().SaveToItem(pages.m_pReagentItem);
    pages.SetSegment(m_procSet.GetProtocol());
    std::vector<CTubeInfo> wells;
    m_procSet.GetPlate().GetAllTubes(wells);
    pages.SetTubeInfo(wells.data(), static_cast<int>(wells.size()));
    const std::string shown = FileBytesOf(pages);
    const std::string document = FileBytesOf(*m_pExpData);
    return shown.empty() || document.empty() ? std::string() : shown + document;
}

void CMiddleDlg::NoteSavedState()
{
    m_strSavedContent = ContentBytes();
}

bool CMiddleDlg::HasUnsavedChanges()
{
    // A run saves its own file; a document whose state was never noted closes as it always did.
    if (m_bRunning || m_strSavedContent.empty()) {
        return false;
    }
    const std::string now = ContentBytes();
    return !now.empty() && now != m_strSavedContent;
}

bool CMiddleDlg::SaveBeforeClose()
{
    StorePagesToData();
    const CString path = m_pExpData->GetFilePath();
    // A template opened as a new experiment, a document never saved or saved only as a template
    // asks for its file.
    if (path.IsEmpty() || m_pExpData->GetBeTemplateFile() != 0 ||
        path.Right(5).CompareNoCase(u".qstd") != 0) {
        return SaveAsFile(SAVE_AS_EXPERIMENT) == SAVE_AS_SAVED;
    }
    if (m_pExpData->SaveFile(path, CExperimentData::FILE_KIND_DATA) != CExperimentData::FILE_OK) {
        ShowWarning(Text(kTextSaveFailed) + u" " + path);
        return false;
    }
    NoteSavedState();
    return true;
}

int CMiddleDlg::AskToSaveBeforeClose()
{
    if (!HasUnsavedChanges()) {
        return CLOSE_GO_ON;
    }
    CString question;
    question.Format(Text(kTextUnsavedChanges), m_baseSet.GetExperimentNameText().GetString());
    switch (ShowSaveQuestion(question)) {
    case IDYES:
        return SaveBeforeClose() ? CLOSE_GO_ON : CLOSE_CANCELLED;
    case IDNO:
        return CLOSE_GO_ON;
    default:
        return CLOSE_CANCELLED;
    }
}

// CMiddleDlg: the exports of the analysed experiment and the run's backup workbook.

#include "workspace/CMiddleDlg.h"

#include "analysis/CDataBookWriter.h"
#include "analysis/CReportExport.h"
#include "analysis/ResultTable.h"
#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CPublicInfo.h"
#include "external/language/LanguageText.h"
#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"
#include "platform/CFileDialog.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "shell/CAmploraApp.h"
#include "shell/UserLevel.h"

#include <memory>

namespace {

// Writes the experiment to Excel workbooks by three routes: a report with its data workbook, a
// temperature workbook, and a backup that grows point by point. For the report, a path is chosen
// and read-only marks are cleared, then a CReportExport gets the settings from MakeExportSettings
// and the table from CollectResultTable. The backup lives in m_backupBook between calls:
// CreateBackupBook comes first, AppendBackupPoint adds to it, and ReleaseBackupBook ends it.
constexpr const char16_t* kWorkbookFilter = u"Excel File(*.xlsx)|*.xlsx||";
constexpr const char16_t* kBackupFolderName = u"Data2";
constexpr int kTextExportNotSaved = 1370;

// The save dialog of a workbook; empty when cancelled.
CString AskWorkbookPath(CWnd* parent, const CString& initialName, const char16_t* title)
{
    CFileDialog dialog(FALSE, u"xlsx", initialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kWorkbookFilter,
                       parent);
    dialog.m_ofn.lpstrTitle = title;
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

// The user confirmed replacing the chosen workbook, and its data workbook belongs to it.
void AllowOverwrite(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, the read-only one included, so a path with no
    // file has to be ruled out before the bit is tested. Only that bit is cleared; the other
    // attributes stay.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributes(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
}

bool SkipsLastChannel(int level)
{
    return level == USER_LEVEL_ADMINISTRATOR || level == USER_LEVEL_SIMPLIFIED;
}

} // namespace

tagExportSettings CMiddleDlg::MakeExportSettings() const
{
    tagExportSettings settings;
    settings.nUserLevel = theApp.m_user.m_nLevel;
    settings.strUserName = theApp.m_user.GetName();
    settings.nExportOrientation = theApp.m_nExportOrientation;
    settings.nSampleIdOrder = theApp.m_nSampleIdOrder;
    settings.nQuantityDigits = theApp.m_nConcentrationDigits;
    settings.strMaintenanceName = kMaintenanceName;
    if (CPublicInfo* info = CPublicInfo::GetInstance()) {
        // Template fields count from 1 and the array from 0: field 1 fills element 0, and field
        // kTemplateTextCount fills the last element.
        for (int field = 1; field <= tagExportSettings::kTemplateTextCount; ++field) {
            settings.arrTemplateText[field - 1] = info->GetReportTemplateData()->GetStringBy(field, -1);
        }
    }
    return settings;
}

// Dereferences m_pExpData without a test, so a caller has to make sure there is a document first,
// as SaveReportBooks and SaveDataBook do.
tagResultTable CMiddleDlg::CollectResultTable() const
{
    // The sheet holds what the result list shows: the wells selected on the analysis page.
    return BuildResultTable(*m_pExpData, m_dataAna.GetSelectionFlags(), theApp.m_user.m_nLevel,
                            theApp.m_nConcentrationDigits);
}

int CMiddleDlg::ExportCommand()
{
    if (m_pExpData == nullptr) {
        return -1;
    }
    // Pages 2 and 3 export the sample set-up and page 5 the analysis; on another page nothing is
    // written and the result is still 0.
    if (m_nCurPage == 2 || m_nCurPage == 3) {
        // The export is a method of the document, so wells edited on the page have to be stored
        // there first or the file would show the old ones.
        StoreWellsToData();
        const int written = m_pExpData->ExportSampleSetInfo(theApp.m_nExportOrientation == 1 ? 1 : 0, 1);
        // SAMPLE_SET_NO_PATH passes without a warning; any other result than FILE_OK brings one.
        if (written != CExperimentData::FILE_OK && written != CExperimentData::SAMPLE_SET_NO_PATH) {
            ShowWarning(Text(kTextExportNotSaved));
        }
    } else if (m_nCurPage == 5) {
        ExportExcel();
    }
    return 0;
}

int CMiddleDlg::ExportExcel()
{
    if (m_pExpData == nullptr) {
        return EXPORT_NO_DOCUMENT;
    }
    const CString chosen = AskWorkbookPath(this, m_pExpData->GetFileName(), u"Select file save path");
    if (chosen.IsEmpty()) {
        return EXPORT_CANCELLED;
    }
    // This exporter is only asked which suffix to use, so it gets an empty result table. The one
    // that writes the workbooks is built in SaveReportBooks.
    const CReportExport exporter(m_pExpData, MakeExportSettings(), {});
    const CReportExport::tagExportPaths paths =
        CReportExport::MakeExportPaths(chosen, exporter.UsesOldSuffix());
    // The report and data paths both come from the one name the user chose, and both are made
    // writable before the first is saved.
    AllowOverwrite(paths.strReport);
    AllowOverwrite(paths.strData);
    SaveReportBooks(paths.strReport, paths.strData);
    return EXPORT_DONE;
}

int CMiddleDlg::SaveReportBooks(const CString& reportPath, const CString& dataPath)
{
    // A null document still reaches the exporter, but with an empty table, because collecting the
    // table would dereference it.
    CReportExport exporter(m_pExpData, MakeExportSettings(),
                           m_pExpData != nullptr ? CollectResultTable() : tagResultTable());
    return exporter.SaveReportBooks(reportPath, dataPath);
}

int CMiddleDlg::SaveDataBook(const CString& path)
{
    CReportExport exporter(m_pExpData, MakeExportSettings(),
                           m_pExpData != nullptr ? CollectResultTable() : tagResultTable());
    return exporter.SaveDataBook(path);
}

int CMiddleDlg::ExportTemperatureBook(const CString& path)
{
    if (m_pExpData == nullptr) {
        return CDataBookWriter::WRITE_NO_DOCUMENT;
    }
    CString target = path;
    // An empty path means that the user is asked, with the experiment's name as the suggestion; a
    // given path is used without a dialog.
    if (target.IsEmpty()) {
        target = AskWorkbookPath(this, m_baseSet.GetExperimentNameText(), nullptr);
        if (target.IsEmpty()) {
            return EXPORT_TEMPERATURE_CANCELLED;
        }
    }
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book) {
        ShowWarning(u"Failed to create execel file!");
        return CDataBookWriter::TEMPERATURE_BAD_CHANNELS;
    }
    // The sheet is filled in memory before anything is saved, so a failure here returns its code
    // and leaves no file behind.
    const int written = CDataBookWriter(m_pExpData, MakeExportSettings()).WriteTemperatureSheet(book.get());
    if (written != CDataBookWriter::WRITE_OK) {
        return written;
    }
    if (book->save(target, false)) {
        ShellExecute(nullptr, u"open", target, nullptr, nullptr, SW_SHOWDEFAULT);
    } else {
        ShowWarning(Text(kTextExportNotSaved));
    }
    return CDataBookWriter::WRITE_OK;
}

int CMiddleDlg::CreateBackupBook()
{
    // The program folder may not be writable where the program is installed; the user's data
    // folder takes the copy then.
    std::vector<CString> folders{GetExeFolder() + kBackupFolderName};
    // Folders are listed in order of preference; without the public info only the program folder
    // remains.
    if (const CPublicInfo* info = CPublicInfo::GetInstance()) {
        folders.push_back(info->GetUserDataSavePath() + kBackupFolderName);
    }
    return m_backupBook.Create(m_pExpData, folders);
}

void CMiddleDlg::ReleaseBackupBook()
{
    m_backupBook.Release();
}

void CMiddleDlg::AppendBackupPoint(int kind)
{
    // Points of another kind, and calls without a document, are ignored, so the caller can pass on
    // each point without sorting them first.
    if (kind == kAmplifyDataPoint && m_pExpData != nullptr) {
        m_backupBook.AppendDataPoint(m_pExpData, m_pExpData->GetAmplifyDataNum(),
                                     SkipsLastChannel(theApp.m_user.m_nLevel));
    }
}

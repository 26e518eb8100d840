/*
 * Builds the export workbooks in memory, saves them, marks them read-only and opens them with the
 * program registered for their type. SaveReportBooks drives the sequence: report workbook, then
 * data workbook, then the CSV taken from the data workbook. A sheet that cannot be written stops a
 * workbook before anything is saved, whereas a failed save is only reported to the user and the
 * sequence goes on. Whether the data workbook reached the disk is kept in m_bDataBookSaved, which
 * decides if the CSV is made.
 */
#include "analysis/CReportExport.h"

#include "analysis/CDataBookWriter.h"
#include "analysis/CReportBookWriter.h"
#include "analysis/CsvExport.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/language/CLanguageInfo.h"
#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kReportExportSimplifiedLevel = 6;

void WarnNoBook()
{
    ShowWarning(u"Failed to create execel file!");
}

void WarnNotSaved()
{
    ShowWarning(CLanguageInfo::GetInstance()->GetText(1370));
}

// Position of the last separator of either kind, or -1 for a bare file name.
int SplitAt(const CString& path)
{
    return std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
}

} // namespace

CReportExport::CReportExport(CExperimentData* document, const tagExportSettings& settings,
                             const tagResultTable& table)
    : m_pDocument(document), m_settings(settings), m_table(table)
{
}

bool CReportExport::UsesOldSuffix() const
{
    return m_settings.nUserLevel == kReportExportSimplifiedLevel && m_pDocument != nullptr &&
           m_pDocument->GetBeVEXAExperFile() != 0;
}

CReportExport::tagExportPaths CReportExport::MakeExportPaths(const CString& chosenPath, bool oldSuffix)
{
    const int split = SplitAt(chosenPath);
    // Without a separator split is -1, so the folder becomes empty and the title is the whole
    // name. "C:\out\run.v2.xlsx" splits into "C:\out\" and "run.v2.xlsx"; only the last extension
    // is cut, giving "C:\out\run.v2_Data.xlsx".
    const CString folder = chosenPath.Left(split + 1);
    CString title = chosenPath.Mid(split + 1);
    const int dot = title.ReverseFind(u'.');
    // A dot in first place does not start an extension here, as cutting there would leave an empty
    // title.
    if (dot > 0) {
        title = title.Left(dot);
    }
    tagExportPaths paths;
    paths.strReport = chosenPath;
    paths.strData = folder + title + (oldSuffix ? u"_Old" : u"_Data") + u".xlsx";
    paths.strCsv = MakeCsvPath(chosenPath);
    return paths;
}

bool CReportExport::SaveProtectAndOpen(libxl::Book* book, const CString& path) const
{
    if (!book->save(path, false)) {
        WarnNotSaved();
        return false;
    }
    // The read-only flag is added to the attributes the file already has. INVALID_FILE_ATTRIBUTES
    // has all bits set and must not be written back; in that case the file stays writable but
    // still counts as saved.
    const DWORD attributes = GetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributes(path, attributes | FILE_ATTRIBUTE_READONLY);
    }
    ShellExecute(nullptr, u"open", path, nullptr, nullptr, SW_SHOWDEFAULT);
    return true;
}

int CReportExport::WriteReportBook(const CString& reportPath)
{
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book) {
        WarnNoBook();
        return SAVE_NO_BOOK;
    }
    CReportBookWriter reports(m_pDocument, m_settings);
    CDataBookWriter data(m_pDocument, m_settings);
    // The instrument sheet is written after the sample sheets, and the || skips it once those have
    // failed.
    if (reports.WriteSampleReportSheets(book.get()) != CReportBookWriter::WRITE_OK ||
        data.WriteInstrumentSheet(book.get()) != CDataBookWriter::WRITE_OK) {
        WarnNotSaved();
        return SAVE_SHEET_FAILED;
    }
    // The result is dropped on purpose of the return code's meaning: a failed save has already
    // been shown, and SAVE_DONE lets SaveReportBooks go on to the data workbook.
    SaveProtectAndOpen(book.get(), reportPath);
    return SAVE_DONE;
}

int CReportExport::SaveReportBooks(const CString& reportPath, const CString& dataPath)
{
    if (m_pDocument == nullptr) {
        return SAVE_NO_DOCUMENT;
    }
    if (const int written = WriteReportBook(reportPath); written != SAVE_DONE) {
        return written;
    }
    // The CSV is copied from the data workbook just written: without it (no path, or a failed
    // save) it would repeat an older export's results.
    if (dataPath.IsEmpty()) {
        return SAVE_DONE;
    }
    SaveDataBook(dataPath);
    if (m_bDataBookSaved) {
        SaveBookSheetAsCsv(dataPath, MakeCsvPath(reportPath));
    }
    return SAVE_DONE;
}

int CReportExport::SaveDataBook(const CString& path)
{
    // Cleared before any early return, so a failed call cannot leave the success of an earlier one
    // standing.
    m_bDataBookSaved = false;
    if (m_pDocument == nullptr) {
        return SAVE_NO_DOCUMENT;
    }
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book) {
        WarnNoBook();
        return SAVE_NO_BOOK;
    }
    CReportBookWriter reports(m_pDocument, m_settings);
    CDataBookWriter data(m_pDocument, m_settings);
    const int orientation = m_settings.nExportOrientation;
    bool written = (m_pDocument->GetBeVEXAExperFile() != 0
                        ? reports.WriteVexaResultSheet(book.get())
                        : reports.WriteResultSheet(book.get(), m_table)) == CReportBookWriter::WRITE_OK;
    // A result-only export leaves out the sample set and fluorescence sheets; the instrument and
    // melt sheets below are still attempted.
    if (written && !data.IsResultOnlyExport()) {
        written = data.WriteSampleSetSheet(book.get(), orientation) == CDataBookWriter::WRITE_OK &&
                  data.WriteFluorescenceSheets(book.get(), orientation) == CDataBookWriter::WRITE_OK;
    }
    // The && chain stops at the first failure. WriteMeltSheets signals failure with a negative
    // value, so zero and above both pass.
    written = written && data.WriteInstrumentSheet(book.get()) == CDataBookWriter::WRITE_OK &&
              data.WriteMeltSheets(book.get()) >= 0;
    if (!written) {
        WarnNotSaved();
        return SAVE_SHEET_FAILED;
    }
    m_bDataBookSaved = SaveProtectAndOpen(book.get(), path);
    return SAVE_DONE;
}

#pragma once

#include "analysis/tagExportSettings.h"
#include "analysis/tagResultTable.h"

class CExperimentData;
namespace libxl {
class Book;
}

// The three files of a report export: the report workbook (a sheet per sample and the
// instrument), the data workbook, and the CSV copy of the data workbook's "Result" sheet. Both
// workbooks are made read-only and opened once written. Every failure is told to the user.
class CReportExport
{
public:
    enum eSaveResult
    {
        SAVE_DONE = 0, // written or attempted; what failed was shown
        SAVE_NO_DOCUMENT = -1,
        SAVE_NO_BOOK = -2,
        SAVE_SHEET_FAILED = -3, // nothing saved
    };

    struct tagExportPaths
    {
        CString strReport;
        CString strData;
        CString strCsv;
    };

    CReportExport(CExperimentData* document, const tagExportSettings& settings, const tagResultTable& table);

    // report path R and data path D; an empty D skips the data workbook and the CSV.
    int SaveReportBooks(const CString& reportPath, const CString& dataPath);
    // SAVE_DONE also when the file could not be saved (the user was told); WasDataBookSaved says.
    int SaveDataBook(const CString& path);
    bool WasDataBookSaved() const { return m_bDataBookSaved; }

    // From the path chosen in the save dialog: the data workbook beside it named
    // <title>_Data.xlsx (<title>_Old.xlsx when oldSuffix), and the CSV path.
    static tagExportPaths MakeExportPaths(const CString& chosenPath, bool oldSuffix);
    // Whether the data workbook of this user and document takes the "_Old" name.
    bool UsesOldSuffix() const;

private:
    int WriteReportBook(const CString& reportPath);
    bool SaveProtectAndOpen(libxl::Book* book, const CString& path) const;

    CExperimentData* m_pDocument;
    tagExportSettings m_settings;
    tagResultTable m_table;
    bool m_bDataBookSaved = false;
};

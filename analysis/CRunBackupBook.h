#pragma once

#include "platform/CString.h"

#include <vector>

class CExperimentData;
namespace libxl {
class Book;
class Sheet;
} // namespace libxl

// The safety copy of a run's raw fluorescence: one sheet per channel ("1", "2", ...), the well
// names in row 1, the reading of data point k in row k + 2, well n in column n. It is saved after
// every data point, each save replacing the file whole, so a crash leaves the last saved state.
class CRunBackupBook
{
public:
    enum eCreateResult
    {
        CREATE_OK = 0,
        CREATE_NO_DOCUMENT = -1,
        CREATE_NO_CHANNELS = -2,
        CREATE_NO_ROWS = -3,
        CREATE_NO_COLUMNS = -4,
        CREATE_NO_WELLS = -5,
        CREATE_NO_FOLDER = -6, // none of the folders could be made or written
        CREATE_NO_BOOK = -10,  // the workbook or a sheet could not be made
    };

    CRunBackupBook() = default;
    ~CRunBackupBook();
    CRunBackupBook(const CRunBackupBook&) = delete;
    CRunBackupBook& operator=(const CRunBackupBook&) = delete;

    // Makes the workbook of a new or resumed run in the first of the folders that can be made and
    // written, named after the document's backup time (made safe for a file name). An existing
    // file is never replaced: a resumed run gets "_1", "_2", ... so the interrupted run's copy stays.
    int Create(const CExperimentData* document, const std::vector<CString>& folders);
    // Writes the newest raw value of every well and channel for data point pointCount (from 1);
    // skipLastChannel leaves the last channel's sheet empty.
    void AppendDataPoint(const CExperimentData* document, int pointCount, bool skipLastChannel);
    // Saves to the backup path when a workbook exists; false when it could not.
    bool Save();
    void Release();

    bool Exists() const { return m_pBook != nullptr; }
    // Empty until the first Create; kept by Release.
    const CString& GetPath() const { return m_strPath; }

private:
    int CheckDocument(const CExperimentData* document) const;
    bool MakeBook(const CExperimentData* document);
    static CString UniquePath(const CString& folder, const CString& name);

    libxl::Book* m_pBook = nullptr;
    std::vector<libxl::Sheet*> m_arrSheet;
    CString m_strPath;
};

// Letters, digits, '-' and '_' of the text, anything else as '_'; "backup" for an empty text.
CString MakeSafeFileTitle(const CString& text);

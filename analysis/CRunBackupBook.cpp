/*
 * Keeps a spreadsheet copy of the readings of a run in progress. Create checks the document,
 * builds one sheet per channel in memory and saves the book once to settle its path.
 * AppendDataPoint then changes cells in memory only, and Save writes them to that path. Neither
 * has any effect until Create has produced both a book and a path. The sheet pointers belong to
 * the book, so Release drops them together with it.
 */
#include "analysis/CRunBackupBook.h"

#include "analysis/CDataBookWriter.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/libxl/libxl.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace {

constexpr int kWellNameRow = 1;
// libxl counts rows from 0 and data points count from 1, so point 1 lands in row 3 and row 2 stays
// blank.
constexpr int kFirstDataRow = 2; // data point k in row k + 2
constexpr int kMaxNameAttempts = 1000;
constexpr int kOriginCode = 0;

bool IsSafeFileCharacter(char16_t ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
           ch == u'-' || ch == u'_';
}

CString WellName(int index, int columns)
{
    CString name;
    // With 12 columns, index 13 gives row letter A + 1 and column 1 + 1, hence "TubeB2". The
    // column count must be at least 1, which CheckDocument ensures before MakeBook runs.
    name.Format(u"Tube%c%d", static_cast<char16_t>(u'A' + index / columns), index % columns + 1);
    return name;
}

CString WithSeparator(const CString& folder)
{
    // An empty folder stays empty so that Create can skip it; with a separator added it would name
    // the root.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] == u'/' ||
        folder[folder.GetLength() - 1] == u'\\') {
        return folder;
    }
    return folder + u"/";
}

} // namespace

CString MakeSafeFileTitle(const CString& text)
{
    CString title = text;
    for (int i = 0; i < title.GetLength(); ++i) {
        if (!IsSafeFileCharacter(title[i])) {
            // Replaces one character by one, so the length is unchanged: "run 10:20" becomes
            // "run_10_20".
            title.SetAt(i, u'_');
        }
    }
    return title.IsEmpty() ? CString(u"backup") : title;
}

CRunBackupBook::~CRunBackupBook()
{
    Release();
}

int CRunBackupBook::CheckDocument(const CExperimentData* document) const
{
    if (document == nullptr) {
        return CREATE_NO_DOCUMENT;
    }
    if (document->GetChannelCount() < 1) {
        return CREATE_NO_CHANNELS;
    }
    if (document->GetRowCount() < 1) {
        return CREATE_NO_ROWS;
    }
    if (document->GetColCount() < 1) {
        return CREATE_NO_COLUMNS;
    }
    return document->GetTubeCount() < 1 ? CREATE_NO_WELLS : CREATE_OK;
}

CString CRunBackupBook::UniquePath(const CString& folder, const CString& name)
{
    CString path = folder + name + u".xlsx";
    for (int number = 1; PathFileExists(path) && number <= kMaxNameAttempts; ++number) {
        path.Format(u"%s%s_%d.xlsx", folder, name, number);
    }
    return path;
}

bool CRunBackupBook::MakeBook(const CExperimentData* document)
{
    m_pBook = xlCreateXMLBookW();
    if (m_pBook == nullptr) {
        return false;
    }
    for (int channel = 0; channel < document->GetChannelCount(); ++channel) {
        CString name;
        name.Format(u"%d", channel + 1);
        libxl::Sheet* sheet = m_pBook->addSheet(name);
        if (sheet == nullptr) {
            // A book lacking a sheet is dropped whole, because AppendDataPoint takes the sheet's
            // index as the channel number.
            Release();
            return false;
        }
        m_arrSheet.push_back(sheet);
    }
    const int columns = document->GetColCount();
    for (libxl::Sheet* sheet : m_arrSheet) {
        for (int well = 0; well < document->GetTubeCount(); ++well) {
            sheet->writeStr(kWellNameRow, well + 1, WellName(well, columns));
        }
    }
    return true;
}

int CRunBackupBook::Create(const CExperimentData* document, const std::vector<CString>& folders)
{
    // The check comes before Release, so a rejected document leaves the current book as it was.
    if (const int checked = CheckDocument(document); checked != CREATE_OK) {
        return checked;
    }
    Release();
    if (!MakeBook(document)) {
        return CREATE_NO_BOOK;
    }
    const CString title = MakeSafeFileTitle(document->GetBackupFileCreateTime());
    for (const CString& candidate : folders) {
        const CString folder = WithSeparator(candidate);
        if (folder.IsEmpty() || !CreateFolderTree(folder)) {
            continue;
        }
        const CString path = UniquePath(folder, title);
        // The first save doubles as the write test: a folder that exists but refuses the file
        // passes the turn to the next candidate.
        if (m_pBook->save(path, false)) {
            m_strPath = path;
            return CREATE_OK;
        }
    }
    Release();
    return CREATE_NO_FOLDER;
}

void CRunBackupBook::AppendDataPoint(const CExperimentData* document, int pointCount, bool skipLastChannel)
{
    if (m_pBook == nullptr || m_strPath.IsEmpty() || document == nullptr || pointCount < 1) {
        return;
    }
    int channels = std::min(document->GetChannelCount(), static_cast<int>(m_arrSheet.size()));
    if (skipLastChannel) {
        // The limit comes from the document's channel count: with 5 channels and 5 sheets,
        // channels 0 to 3 are written.
        channels = std::min(channels, document->GetChannelCount() - 1);
    }
    const int row = pointCount + kFirstDataRow;
    for (int channel = 0; channel < channels; ++channel) {
        for (int well = 1; well <= document->GetTubeCount(); ++well) {
            // The well is passed counting from 1, while the channel and the data point count from
            // 0.
            const double value =
                document->GetAmplifyChannelCycleFluY(well, kOriginCode, channel, pointCount - 1);
            WriteExportNumber(m_arrSheet[channel], row, well, value, false);
        }
    }
}

bool CRunBackupBook::Save()
{
    return m_pBook != nullptr && !m_strPath.IsEmpty() && m_pBook->save(m_strPath, false);
}

void CRunBackupBook::Release()
{
    if (m_pBook != nullptr) {
        m_pBook->release();
        m_pBook = nullptr;
    }
    m_arrSheet.clear();
}

/*
 * Writes readings into workbooks by driving one application object per export. The public methods
 * check their arguments, then go through ProbeFile, StartApplication, OpenWorkbook, a sheet choice
 * and FirstFreeRow before they write, and end in SaveAndQuit or Abandon. These steps share the
 * member handles for workbook, sheet and range, so their order matters and one object can run only
 * one export at a time. Helpers return false at the first failed call, and the public method then
 * abandons the whole export, so a partly written sheet is not saved.
 */
#include "sheetwright/CExcelOffice.h"

#include "external/automation/XlCellNames.h"
#include "platform/FileSystem.h"
#include "sheetwright/ExportMessages.h"

#include <new>

using automation::CellName;
using automation::ColumnName;
using automation::xlOk;

namespace {

constexpr char16_t kDataSheet[] = u"Data";
constexpr const char16_t* kChannelSheets[] = {u"FAM1", u"Cy5", u"VIC", u"FAM4", u"ROX", u"Cy3"};
constexpr char16_t kTimeFormat[] = u"yyyy-MM-dd hh:mm:ss";
constexpr char16_t kServerFailed[] = u"启动Excel服务器失败!";
constexpr int kCentre = -4108;
constexpr int kBlockColumnsPerStep = 26;

// Cells hold signed 32-bit integers; larger readings come back negative, as they always have.
std::int32_t CellValue(UINT value)
{
    return static_cast<std::int32_t>(value);
}

} // namespace

CExcelOffice::CExcelOffice() = default;

CExcelOffice::~CExcelOffice()
{
    ReleaseDrivers();
    m_application.reset();
}

// The file is closed again before the application starts, since the exclusive open would otherwise
// keep it from opening the path. CreateMissing leaves a new empty file behind, which OpenWorkbook
// later replaces with a fresh workbook. OpenExisting accepts a missing file silently and leaves
// its creation to SaveAs.
bool CExcelOffice::ProbeFile(const CString& path, Probe probe)
{
    // The exclusive open fails while another program has the file open, before anything is
    // started or written.
    if (PathFileExists(path)) {
        if (!m_probeFile.Open(path, CFile::modeReadWrite | CFile::shareExclusive, &m_probeError)) {
            ShowExportMessage(path + CString(u"\t已打开，请先关闭!"));
            return false;
        }
    } else if (probe == Probe::CreateMissing) {
        if (!m_probeFile.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                              &m_probeError)) {
            ShowExportMessage(path + CString(u"\t创建文件失败!"));
            return false;
        }
    } else {
        return true;
    }
    m_probeFile.SeekToEnd();
    m_probeFile.Close();
    return true;
}

// On failure no application exists, so callers return 0 directly and need no Abandon. The message
// is the caller's, because the exports word it differently.
bool CExcelOffice::StartApplication(const char16_t* failureMessage)
{
    m_application.reset(new (std::nothrow) automation::XlApplication);
    if (!m_application) {
        // The in-process application needs no initialisation of its own; one more try.
        m_oleInitialised = true;
        m_application.reset(new (std::nothrow) automation::XlApplication);
    }
    if (!m_application) {
        ShowExportMessage(CString(failureMessage));
        m_oleInitialised = false;
        return false;
    }
    return true;
}

// Needs a started application. Both workbook pointers are borrowed from it and not deleted here;
// ReleaseDrivers must clear them before the application goes.
bool CExcelOffice::OpenWorkbook(const CString& path)
{
    m_application->SetUserControl(false);
    m_workbooks = &m_application->Workbooks();
    // A file that is empty or no workbook gets a new workbook, saved over it at the end.
    if (m_workbooks->Open(path, m_workbook) != xlOk && m_workbooks->Add(m_workbook) != xlOk) {
        return false;
    }
    return m_workbook->Sheets(m_sheets) == xlOk;
}

// A new sheet that cannot be renamed counts as a failure, as the next export would not find it
// under its name.
bool CExcelOffice::UseDataSheet()
{
    if (m_sheets.Item(kDataSheet, m_worksheet) == xlOk) {
        return true;
    }
    return m_sheets.Add(nullptr, 1, m_worksheet) == xlOk && m_worksheet.SetName(kDataSheet) == xlOk;
}

// Unlike UseDataSheet, this passes the current last sheet as the anchor for the new one. The index
// Count() names the last sheet because items are numbered from 1.
bool CExcelOffice::UseChannelSheet(const char16_t* name)
{
    if (m_sheets.Item(name, m_worksheet) == xlOk) {
        return true;
    }
    automation::XlWorksheet last;
    return m_sheets.Item(m_sheets.Count(), last) == xlOk && m_sheets.Add(&last, 1, m_worksheet) == xlOk &&
           m_worksheet.SetName(name) == xlOk;
}

bool CExcelOffice::FirstFreeRow(int& row)
{
    automation::XlRange used;
    if (m_worksheet.UsedRange(used) != xlOk) {
        return false;
    }
    // An empty sheet reports a used range of one cell, so 1 by 1 means start at row 1. With 12
    // used rows the result is 13. The row counts from 1, while CellName counts from 0, hence the
    // row - 1 in the callers.
    row = used.RowCount() == 1 && used.ColumnCount() == 1 ? 1 : used.RowCount() + 1;
    return true;
}

// Lays out a title across two cells, a time row under it, then the values. From row 1 that is
// A1:B1, A2 and B2, and values from A3 down. m_range is pointed at each target in turn, so a call
// on it acts on the range fetched last. Empty data still writes one block of zeros, 26 columns
// wide.
bool CExcelOffice::WriteColumnBlock(const CUIntArray& data, int row, int rowsPerCol)
{
    const int top = row - 1;
    if (m_worksheet.Range(CellName(top, 0).c_str(), CellName(top, 1).c_str(), m_range) != xlOk ||
        m_range.ClearContents() != xlOk || m_range.Merge(true) != xlOk ||
        m_range.SetValue2(u"QPCR 原始数据") != xlOk || m_range.SetHorizontalAlignment(kCentre) != xlOk) {
        return false;
    }
    const CString time = LocalTimeText();
    if (m_worksheet.Range(CellName(top + 1, 0).c_str(), CellName(top + 1, 0).c_str(), m_range) != xlOk ||
        m_range.SetValue2(u"获取时间:") != xlOk ||
        m_worksheet.Range(CellName(top + 1, 1).c_str(), CellName(top + 1, 1).c_str(), m_range) != xlOk ||
        m_range.SetNumberFormat(kTimeFormat) != xlOk || m_range.SetValue2(time) != xlOk) {
        return false;
    }
    // The block is 26 columns wide for every 26 columns of values begun, and always whole.
    const INT_PTR count = data.GetSize();
    // For 300 values in columns of 10, 300 / 10 + 1 = 31, 31 / 26 = 1, plus 1 gives 2 steps and 52
    // columns. rowsPerCol must be at least 1, which the callers check before this division.
    const INT_PTR steps = (count / rowsPerCol + 1) / kBlockColumnsPerStep + 1;
    // Tested before the width is narrowed to int and the block is allocated, so an oversized array
    // stops here.
    if (steps > automation::kSheetColumns / kBlockColumnsPerStep + 1) {
        return false;
    }
    const int width = static_cast<int>(steps) * kBlockColumnsPerStep;
    // CellName with column 0 yields "A" and the row number; dropping the first character leaves
    // the number. With top 0, 10 rows and 52 columns the corner is "AZ" + "12", so the range
    // A3:AZ12 is 10 rows high.
    const std::u16string lastCell = ColumnName(width - 1) + CellName(top + 1 + rowsPerCol, 0).substr(1);
    if (m_worksheet.Range(CellName(top + 2, 0).c_str(), lastCell.c_str(), m_range) != xlOk) {
        return false;
    }
    automation::XlIntBlock block(rowsPerCol, width);
    for (int column = 0; column < width; ++column) {
        for (int i = 0; i < rowsPerCol; ++i) {
            // Values run down each column before moving right: with 10 rows, value 23 lands in row
            // 3 of column 2, all counted from 0. The product is computed in 64 bits so that it
            // cannot overflow int, and cells past the data get 0.
            const long long index = i + static_cast<long long>(column) * rowsPerCol;
            block.At(i, column) = index < count ? CellValue(data.GetAt(static_cast<INT_PTR>(index))) : 0;
        }
    }
    return m_range.SetValue2(block) == xlOk;
}

bool CExcelOffice::AutoFitColumns()
{
    return m_worksheet.Columns(m_range) == xlOk && m_range.AutoFit() == xlOk;
}

// Lets go of range, sheet and workbook before the application they came from. It must run before
// m_application is reset, and running it twice does no harm.
void CExcelOffice::ReleaseDrivers()
{
    m_range = {};
    m_worksheet = {};
    m_sheets = {};
    m_workbook = nullptr;
    m_workbooks = nullptr;
}

// A failed save is reported as such (0), after the same clean-up as a saved one.
int CExcelOffice::SaveAndQuit(const CString& path)
{
    m_application->SetDisplayAlerts(false);
    const bool saved = m_workbook->SaveAs(path) == xlOk;
    if (saved) {
        m_workbook->SetSaved(true);
    }
    m_workbook->Close();
    m_workbooks->Close();
    m_application->SetDisplayAlerts(true);
    ReleaseDrivers();
    m_application->Quit();
    m_application.reset();
    m_oleInitialised = false;
    return saved ? 1 : 0;
}

// An automation call failed mid-way: close what is open, unsaved, and stop.
int CExcelOffice::Abandon()
{
    ReleaseDrivers();
    if (m_application) {
        m_application->Quit();
        m_application.reset();
    }
    m_oleInitialised = false;
    return 0;
}

int CExcelOffice::SaveDataByOle(const CUIntArray& data, CString path, int)
{
    if (data.IsEmpty()) {
        ShowExportMessage(CString(u"IDS_Count_SourceData_Empty"));
        return 1;
    }
    if (path.IsEmpty() || !ProbeFile(path, Probe::CreateMissing) ||
        !StartApplication(u"IDS_Excel_CreateDispatch_Application")) {
        return 0;
    }
    int row = 0;
    if (!OpenWorkbook(path) || !UseDataSheet() || !FirstFreeRow(row)) {
        return Abandon();
    }
    const int count = static_cast<int>(data.GetSize() < automation::kSheetRows ? data.GetSize()
                                                                               : automation::kSheetRows + 1);
    // With first free row 13 and 3 values this is A13:B15. The range is fetched before the block
    // is built, so a refused range ends the export before data is read.
    if (m_worksheet.Range(CellName(row - 1, 0).c_str(), CellName(row - 1 + count - 1, 1).c_str(), m_range) !=
        xlOk) {
        return Abandon();
    }
    automation::XlIntBlock block(count, 2);
    for (int i = 0; i < count; ++i) {
        block.At(i, 0) = i + 1;
        block.At(i, 1) = CellValue(data.GetAt(i));
    }
    if (m_range.SetValue2(block) != xlOk || !AutoFitColumns()) {
        return Abandon();
    }
    return SaveAndQuit(path);
}

// The two cells are fetched separately because each needs its own number format, a date pattern
// for the time and "0" for the value.
int CExcelOffice::SaveDataByOle(int value, CString path, int)
{
    if (path.IsEmpty() || !ProbeFile(path, Probe::CreateMissing) || !StartApplication(kServerFailed)) {
        return 0;
    }
    int row = 0;
    if (!OpenWorkbook(path) || !UseDataSheet() || !FirstFreeRow(row)) {
        return Abandon();
    }
    const std::u16string timeCell = CellName(row - 1, 0);
    const std::u16string valueCell = CellName(row - 1, 1);
    if (m_worksheet.Range(timeCell.c_str(), timeCell.c_str(), m_range) != xlOk ||
        m_range.SetNumberFormat(kTimeFormat) != xlOk || m_range.SetValue2(LocalTimeText()) != xlOk ||
        m_worksheet.Range(valueCell.c_str(), valueCell.c_str(), m_range) != xlOk ||
        m_range.SetNumberFormat(u"0") != xlOk ||
        m_range.SetValue2(static_cast<std::int32_t>(value)) != xlOk || !AutoFitColumns()) {
        return Abandon();
    }
    return SaveAndQuit(path);
}

// An empty array gives 0 without a message here, whereas SaveDataByOle shows one and returns 1.
int CExcelOffice::SaveDataByOleNCol(const CUIntArray& data, CString path, int rowsPerCol, int)
{
    // The block is rowsPerCol rows high: without a row there is nothing to lay out.
    if (rowsPerCol < 1 || path.IsEmpty() || data.IsEmpty() || !ProbeFile(path, Probe::OpenExisting) ||
        !StartApplication(kServerFailed)) {
        return 0;
    }
    int row = 0;
    if (!OpenWorkbook(path) || !UseDataSheet() || !FirstFreeRow(row) ||
        !WriteColumnBlock(data, row, rowsPerCol) || !AutoFitColumns()) {
        return Abandon();
    }
    return SaveAndQuit(path);
}

int CExcelOffice::SaveDataByOleNsheetMcol(const CUIntArray& a1, const CUIntArray& a2, const CUIntArray& a3,
                                          const CUIntArray& a4, const CUIntArray& a5, const CUIntArray& a6,
                                          int rowsPerCol, CString path, int)
{
    if (rowsPerCol < 1 || path.IsEmpty() || !ProbeFile(path, Probe::OpenExisting) ||
        !StartApplication(kServerFailed)) {
        return 0;
    }
    if (!OpenWorkbook(path)) {
        return Abandon();
    }
    // Arrays pair with kChannelSheets by position, so both lists and the loop bound must change
    // together. The workbook is saved once after the last sheet: a failure on the fourth also
    // drops the first three.
    const CUIntArray* channels[] = {&a1, &a2, &a3, &a4, &a5, &a6};
    for (int i = 0; i < 6; ++i) {
        int row = 0;
        if (!UseChannelSheet(kChannelSheets[i]) || !FirstFreeRow(row) ||
            !WriteColumnBlock(*channels[i], row, rowsPerCol) || !AutoFitColumns()) {
            return Abandon();
        }
        m_range = {};
        m_worksheet = {};
    }
    return SaveAndQuit(path);
}

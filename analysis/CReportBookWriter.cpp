/*
 * Fills worksheets of a workbook that the caller owns and saves. The report path walks the sample
 * groups, skips controls and unnamed wells, and gives each remaining group a sheet made of fixed
 * rows: header, patient data, result. The result path adds a single sheet, either built from the
 * wells and judged per group, or copied cell by cell from a ready table. The public writers check
 * the book and document first, so the private helpers use both without testing them again. Rows
 * and columns count from 0, and a failure returns a code while sheets already added stay in the
 * book.
 */
#include "analysis/CReportBookWriter.h"

#include "analysis/ReportSheetCells.h"
#include "analysis/ResultJudgement.h"
#include "analysis/SheetNames.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/language/CLanguageInfo.h"
#include "external/libxl/libxl.h"
#include "setup/SampleTypeTables.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

using Layout = tagReportLayout;
constexpr int kValueCol = 3;
constexpr int kSecondLabelCol = 6;
constexpr int kSecondValueCol = 8;
// Last column of the merged text area, inclusive: a first column of 1 and 8 columns would give 1 +
// 8 - 1 = 8.
constexpr int kLastTextCol = Layout::kFirstCol + Layout::kColCount - 1;
constexpr int kReportBookWriterTitleFontSize = 15;

// Result sheet columns.
constexpr int kFirstChannelCol = 6;
constexpr int kSampleIdCol = 4;
constexpr int kConclusionCol = 5;
// Result-list columns written as numbers when their text is one.
constexpr int kListNumberCol = 0;
// These are positions in a table row, not sheet columns; WriteListCell adds 1 when it writes, so
// list column 6 lands in sheet column 7.
constexpr int kListCtCol = 6;
constexpr int kListFirstValueCol = 7;
constexpr int kListLastValueCol = 10;

CString Capital(int id)
{
    return CLanguageInfo::GetInstance()->GetCapitalText(id);
}

CString CapitalColon(int id)
{
    return CLanguageInfo::GetInstance()->GetCapitalTextWithColon(id);
}

CString Plain(int id)
{
    return CLanguageInfo::GetInstance()->GetText(id);
}

// An empty ID means the wells belong to no sample, and PC and NC are controls, so none of the
// three gets a report sheet.
bool IsSkippedGroup(const CString& sampleId)
{
    return sampleId.IsEmpty() || sampleId == u"PC" || sampleId == u"NC";
}

// Numbers only from texts that are one as a whole: "12abc" or "N/A" stay text.
bool ParseWholeNumber(const CString& text, double& value)
{
    // from_chars ignores the locale, so the decimal point is always a dot. It also refuses leading
    // spaces, a plus sign and empty text.
    const std::string utf8 = text.ToUtf8();
    const char* end = utf8.data() + utf8.size();
    const auto [stop, error] = std::from_chars(utf8.data(), end, value);
    // The parse must reach the end of the text, and isfinite turns away "inf" and "nan", which
    // from_chars accepts. For "12abc" value may already hold 12 when false is returned, so callers
    // read it only after true.
    return error == std::errc() && stop == end && std::isfinite(value);
}

bool IsListNumberColumn(int col)
{
    return col == kListNumberCol || col == kListCtCol ||
           (col >= kListFirstValueCol && col <= kListLastValueCol);
}

void WriteListCell(libxl::Sheet* sheet, int row, int col, const CString& text)
{
    double value = 0.0;
    // The order matters: value is meaningful only once the parse has succeeded. The running number
    // must also be whole, so "3" becomes a number there while "3.5" stays text; the other number
    // columns accept both.
    const bool number = IsListNumberColumn(col) && ParseWholeNumber(text, value) &&
                        (col != kListNumberCol || value == std::trunc(value));
    if (number) {
        // Sheet column 0 is left to the sheet title, so the whole list moves one column to the
        // right.
        sheet->writeNum(row, col + 1, value);
    } else {
        sheet->writeStr(row, col + 1, text);
    }
}

CString FormatCt(double ct)
{
    CString text;
    text.Format(u"%.2f", ct);
    return text;
}

} // namespace

CReportBookWriter::CReportBookWriter(CExperimentData* document, const tagExportSettings& settings)
    : m_pDocument(document), m_settings(settings)
{
}

// The book is tested before the document, so when both are null the caller gets WRITE_NO_BOOK.
int CReportBookWriter::CheckArguments(const libxl::Book* book) const
{
    if (book == nullptr) {
        return WRITE_NO_BOOK;
    }
    return m_pDocument == nullptr ? WRITE_NO_DOCUMENT : WRITE_OK;
}

int CReportBookWriter::WriteSampleReportSheets(libxl::Book* book)
{
    if (const int checked = CheckArguments(book); checked != WRITE_OK) {
        return checked;
    }
    // All channels are offered here, unlike the result sheet, which passes the reduced count from
    // VexaChannelCount.
    const std::vector<int> channels = GetCountedChannels(*m_pDocument, m_pDocument->GetChannelCount());
    const std::vector<CString> reserved{kInstrumentSheetName};
    for (const tagSampleGroup& group : GetSampleGroups(*m_pDocument, m_settings.nSampleIdOrder)) {
        if (IsSkippedGroup(group.strSampleId)) {
            continue;
        }
        libxl::Sheet* sheet = AddUniqueSheet(book, group.strSampleId, reserved);
        if (sheet == nullptr) {
            // The first refused sheet ends the run; the sheets of earlier groups remain in the
            // book, and it is up to the caller not to save it.
            return WRITE_NO_SHEET;
        }
        SetReportSheetLayout(book, sheet);
        WriteReportHeader(book, sheet);
        // A group without wells, or a first well without a tube, leaves first null, and the sheet
        // then carries no patient block.
        const CTubeInfo* first =
            group.arrWell.empty() ? nullptr : m_pDocument->GetTubeInfoAt(group.arrWell.front());
        // Patient data come from the group's first well alone, and only if that well counts for
        // this sample ID. Later wells are not tried in its place.
        if (first != nullptr && IsCountedWell(*first, group.strSampleId)) {
            WritePatientData(book, sheet, group.arrWell.front());
        }
        const std::vector<const CTubeInfo*> wells = GetCountedWells(*m_pDocument, group);
        CString collectDate;
        for (const CTubeInfo* well : wells) {
            // The first non-empty date among the counted wells wins: for "", "A", "B" the sheet
            // shows "A". If no well has a date, the cell gets an empty text.
            if (collectDate.IsEmpty()) {
                collectDate = well->GetCollectYMD();
            }
        }
        WriteResultCells(book, sheet, collectDate, JudgeReportResult(wells, channels));
    }
    return WRITE_OK;
}

void CReportBookWriter::WriteReportHeader(libxl::Book* book, libxl::Sheet* sheet) const
{
    // The template texts are addressed by position: 0 is the title, 1 the subtitle, 2 to 4 the
    // values of rows 2 to 4, and WriteResultCells takes 5 and 6. The array therefore needs at
    // least seven entries in this order.
    const auto& text = m_settings.arrTemplateText;
    WriteReportLabelCell(0, Layout::kFirstCol, text[0], kReportBookWriterTitleFontSize, book, sheet);
    // setMerge takes first row, last row, first column, last column. The text sits in the first
    // cell, which is the one a merged range shows.
    sheet->setMerge(0, 0, Layout::kFirstCol, kLastTextCol);
    // The subtitle is typed in two rows: both show.
    const CString subtitle = ToCellLines(text[1]);
    WriteReportLabelCell(1, Layout::kFirstCol, subtitle, -1, book, sheet);
    FitReportCellLines(1, Layout::kFirstCol, subtitle, book, sheet);
    sheet->setMerge(1, 1, Layout::kFirstCol, kLastTextCol);
    WriteReportLabelCell(2, Layout::kFirstCol, CapitalColon(507), -1, book, sheet);
    sheet->writeStr(2, kValueCol, text[2]);
    WriteReportLabelCell(3, Layout::kFirstCol, CapitalColon(508), -1, book, sheet);
    sheet->writeStr(3, kValueCol, text[3]);
    WriteReportLabelCell(4, Layout::kFirstCol, CapitalColon(509), -1, book, sheet);
    sheet->writeStr(4, kValueCol, text[4]);
}

// The caller must pass the index of an existing tube, because the pointer is used without a test;
// WriteSampleReportSheets has checked the same index. The block fills rows 9 to 13, and row 11
// holds two label and value pairs side by side.
void CReportBookWriter::WritePatientData(libxl::Book* book, libxl::Sheet* sheet, int wellIndex) const
{
    const CTubeInfo* well = m_pDocument->GetTubeInfoAt(wellIndex);
    WriteReportLabelCell(9, Layout::kFirstCol, CapitalColon(66), -1, book, sheet);
    WriteReportValueCell(9, kValueCol, well->GetPatientName(), book, sheet);
    WriteReportLabelCell(10, Layout::kFirstCol, CapitalColon(418), -1, book, sheet);
    WriteReportValueCell(10, kValueCol, well->GetPatientID(), book, sheet);
    WriteReportLabelCell(11, Layout::kFirstCol, CapitalColon(68), -1, book, sheet);
    WriteReportValueCell(11, kValueCol, well->GetAgeString(), book, sheet);
    WriteReportLabelCell(11, kSecondLabelCol, CapitalColon(67), -1, book, sheet);
    WriteReportValueCell(11, kSecondValueCol, well->GetSexualityString(), book, sheet);
    WriteReportLabelCell(12, Layout::kFirstCol, CapitalColon(64), -1, book, sheet);
    WriteReportValueCell(12, kValueCol, well->GetSampleID(), book, sheet);
    WriteReportLabelCell(13, Layout::kFirstCol, CapitalColon(514), -1, book, sheet);
    WriteReportValueCell(13, kValueCol, well->GetComments(), book, sheet);
}

// Fills the rows around the patient block: 6 and 7 above it, 15 and on below it. It shares no row
// with WriteReportHeader (0 to 4) or WritePatientData (9 to 13), so a sheet without patient data
// keeps the same layout.
void CReportBookWriter::WriteResultCells(libxl::Book* book, libxl::Sheet* sheet, const CString& collectDate,
                                         const CString& result) const
{
    const auto& text = m_settings.arrTemplateText;
    WriteReportLabelCell(6, Layout::kFirstCol, Capital(398), -1, book, sheet);
    WriteReportValueCell(6, kValueCol, collectDate, book, sheet);
    WriteReportLabelCell(7, Layout::kFirstCol, Capital(399), -1, book, sheet);
    WriteReportValueCell(7, kValueCol, m_pDocument->GetEndTimeYMDString(), book, sheet);
    WriteReportLabelCell(15, Layout::kFirstCol, CapitalColon(510), -1, book, sheet);
    WriteReportValueCell(15, kValueCol, text[5], book, sheet);
    WriteReportLabelCell(17, Layout::kFirstCol, CapitalColon(419), -1, book, sheet);
    WriteReportValueCell(17, kValueCol, result, book, sheet);
    // The result takes rows 17 to 19 across the text columns, which is why the next labels start
    // at row 20. Moving one means moving the other.
    WriteReportBlockCell(17, kValueCol, 19, kLastTextCol, result, book, sheet);
    WriteReportLabelCell(20, Layout::kFirstCol, Capital(400), -1, book, sheet);
    WriteReportValueCell(20, kValueCol, m_pDocument->GetTester(), book, sheet);
    WriteReportLabelCell(20, kSecondLabelCol, Capital(401), -1, book, sheet);
    WriteReportValueCell(20, kSecondValueCol, m_pDocument->GetReviewer(), book, sheet);
    WriteReportLabelCell(22, Layout::kFirstCol, CapitalColon(511), -1, book, sheet);
    WriteReportBlockCell(23, Layout::kFirstCol, Layout::kLastRow, kLastTextCol, ToCellLines(text[6]), book,
                         sheet);
}

// With turbidity calibration in use the last channel is not a result channel and drops out: 6
// channels give 5. The document must be non-null, which CheckArguments has ensured.
int CReportBookWriter::VexaChannelCount() const
{
    const int count = m_pDocument->GetChannelCount();
    return m_pDocument->GetBeUseTurbidityCalibration() != 0 ? count - 1 : count;
}

int CReportBookWriter::WriteVexaResultSheet(libxl::Book* book)
{
    if (const int checked = CheckArguments(book); checked != WRITE_OK) {
        return checked;
    }
    libxl::Sheet* sheet = book->addSheet(kResultSheetName);
    if (sheet == nullptr) {
        return WRITE_NO_SHEET;
    }
    const std::vector<int> channels = GetCountedChannels(*m_pDocument, VexaChannelCount());
    WriteVexaHeader(sheet, channels);
    std::vector<tagGroupRows> groupRows;
    // Row 0 holds the sheet title and row 1 the headings, so wells start at row 2. Row and number
    // advance together across all groups, so the well numbered 1 is in row 2 and numbering does
    // not restart per sample.
    int row = 2;
    int number = 1;
    for (const tagSampleGroup& group : GetSampleGroups(*m_pDocument, m_settings.nSampleIdOrder)) {
        const std::vector<const CTubeInfo*> wells = GetCountedWells(*m_pDocument, group);
        if (wells.empty()) {
            continue;
        }
        const int firstRow = row;
        for (const CTubeInfo* well : wells) {
            WriteVexaWellRow(sheet, row++, number++, well->m_nTubeIndex, group.strSampleId, channels);
        }
        // Wells without a sample ID still get their rows, but no ID, no conclusion and no merge,
        // since they are not replicates of one sample.
        if (!group.strSampleId.IsEmpty()) {
            // ID and conclusion go into the group's first row alone; merging later stretches that
            // cell over the other rows.
            sheet->writeStr(firstRow, kSampleIdCol, group.strSampleId);
            sheet->writeStr(firstRow, kConclusionCol,
                            JudgeResultSheetConclusion(group.strSampleId, wells, channels));
            // By now row points past the group, hence the - 1: three wells starting at row 2 leave
            // row at 5 and record {2, 4}.
            groupRows.push_back({firstRow, row - 1});
        }
    }
    MergeGroupCells(sheet, groupRows);
    return WRITE_OK;
}

// The headings must stay in step with WriteVexaWellRow: a channel column for each entry of
// channels, then the 16 texts listed in ids. A column added in one method has to be added in the
// other.
void CReportBookWriter::WriteVexaHeader(libxl::Sheet* sheet, const std::vector<int>& channels) const
{
    sheet->writeStr(0, 0, Plain(285));
    sheet->setCol(0, 0, 16);
    sheet->writeStr(1, 1, Plain(29));
    sheet->writeStr(1, 2, Plain(76));
    sheet->writeStr(1, 3, Plain(47));
    sheet->writeStr(1, kSampleIdCol, Plain(64));
    sheet->writeStr(1, kConclusionCol, u"Result");
    const std::vector<CString> titles = m_pDocument->GetResultFileDyeTargetTitle();
    int col = kFirstChannelCol;
    for (int channel : channels) {
        // A channel beyond the title list gets an empty heading but still takes its column, so the
        // headings after it stay above their values.
        sheet->writeStr(1, col++, channel < static_cast<int>(titles.size()) ? titles[channel] : CString());
    }
    const int ids[] = {TextId(95), TextId(30), TextId(55), TextId(54), TextId(98), TextId(66),
                       TextId(67), TextId(68), TextId(69), TextId(70), TextId(71), TextId(72),
                       TextId(73), TextId(74), TextId(75), TextId(20)};
    for (int id : ids) {
        sheet->writeStr(1, col++, Plain(id));
    }
    // The widths belong to fixed columns and do not follow the channel count. They fit five
    // channels: these fill columns 6 to 10 and the 16 headings after them fill 11 to 26. Fewer or
    // more channels shift the headings but not the widths.
    sheet->setCol(1, 1, 7);
    sheet->setCol(3, 5, 13);
    sheet->setCol(6, 10, 14);
    sheet->setCol(11, 11, 22);
    sheet->setCol(12, 26, 14);
}

void CReportBookWriter::WriteVexaWellRow(libxl::Sheet* sheet, int row, int number, int wellIndex,
                                         const CString& sampleId, const std::vector<int>& channels) const
{
    const CTubeInfo* well = m_pDocument->GetTubeInfoAt(wellIndex);
    const int cycles = m_pDocument->GetAmplifyDataNum();
    sheet->writeNum(row, 1, number);
    sheet->writeStr(row, 2, well->GetTubeLabel(m_pDocument->GetColCount()));
    sheet->writeStr(row, 3, GetSampleTypeAbbr(well->GetSampleType()));
    int col = kFirstChannelCol;
    for (int channel : channels) {
        const CDyeTargetInfo* target = well->GetTargetInfo(channel);
        // A Ct is shown strictly between 1 and the cycle count: with 40 cycles, 39.99 appears
        // while 1.0 and 40.0 leave the cell blank. Wells without a sample ID show no Ct at all.
        const bool shown = target != nullptr && target->GetBeSelected() != 0 && !sampleId.IsEmpty() &&
                           target->m_dCt > 1.0 && target->m_dCt < cycles;
        if (shown) {
            sheet->writeStr(row, col, FormatCt(target->m_dCt));
        }
        // The column advances for blank cells too; otherwise the next channel's Ct would slide
        // under the wrong heading.
        ++col;
    }
    // Here col is the first column after the channels, headed by ids[0]. That column stays empty,
    // and the project name goes under ids[1].
    sheet->writeStr(row, col + 1, m_pDocument->GetProjectName());
    const CString patient[] = {well->GetPatientName(), well->GetSexualityString(), well->GetAgeString(),
                               well->GetCollectDate(), well->GetProposer(),        well->GetDepartment(),
                               well->GetCaseID(),      well->GetBedNo(),           well->GetHospital(),
                               well->GetClinicID()};
    // Skips to ids[5], leaving offsets 2 to 4 empty. The ten patient texts fill offsets 5 to 14 in
    // the order of the headings, which puts the comments at offset 15, under the last one.
    int patientCol = col + 5;
    for (const CString& text : patient) {
        sheet->writeStr(row, patientCol++, text);
    }
    sheet->writeStr(row, patientCol, well->GetComments());
}

void CReportBookWriter::MergeGroupCells(libxl::Sheet* sheet, const std::vector<tagGroupRows>& groups)
{
    for (const tagGroupRows& group : groups) {
        // A sample with a single well has nothing to merge and keeps its cell format.
        if (group.nLastRow == group.nFirstRow) {
            continue;
        }
        for (int col : {kSampleIdCol, kConclusionCol}) {
            sheet->setMerge(group.nFirstRow, group.nLastRow, col, col);
            libxl::Format* format = sheet->cellFormat(group.nFirstRow, col);
            // Top alignment puts the text beside the group's first well, and wrapping lets a long
            // conclusion use the height of the merged rows.
            format->setAlignV(libxl::ALIGNV_TOP);
            format->setWrap(true);
            sheet->setCellFormat(group.nFirstRow, col, format);
        }
    }
}

// Copies the table as it stands, without judging anything. Table row 0 goes to sheet row 2 and
// table column 0 to sheet column 1; rows may differ in length, since each is written to its own
// end.
int CReportBookWriter::WriteResultSheet(libxl::Book* book, const tagResultTable& table)
{
    if (const int checked = CheckArguments(book); checked != WRITE_OK) {
        return checked;
    }
    libxl::Sheet* sheet = book->addSheet(kResultSheetName);
    if (sheet == nullptr) {
        return WRITE_NO_SHEET;
    }
    sheet->writeStr(0, 0, Plain(285));
    for (size_t col = 0; col < table.arrTitle.size(); ++col) {
        sheet->writeStr(1, static_cast<int>(col) + 1, table.arrTitle[col]);
    }
    sheet->setCol(0, 0, 16);
    sheet->setCol(1, 2, 7);
    sheet->setCol(3, 10, 13);
    sheet->setCol(11, 11, 24);
    sheet->setCol(12, 26, 14);
    for (size_t row = 0; row < table.arrRow.size(); ++row) {
        const std::vector<CString>& cells = table.arrRow[row];
        for (size_t col = 0; col < cells.size(); ++col) {
            WriteListCell(sheet, static_cast<int>(row) + 2, static_cast<int>(col), cells[col]);
        }
    }
    return WRITE_OK;
}

/*
 * Exports a plate's sample details to an Excel workbook with one row per well, and imports such a
 * workbook again. Both directions run over the kColumns table, which ties each heading to a well
 * member, so an entry added there is written and read alike. Write lays the columns out in table
 * order, while Read locates them by heading. Read validates all well labels before it touches the
 * document, so a refused workbook leaves the plate as it was.
 */
#include "external/cyclonix/CSampleSetWorkbook.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CyclonixFormat.h"
#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"

#include <filesystem>
#include <memory>
#include <set>

namespace {

// One column of the workbook: its heading (the file's key, not a display text) and the well field.
struct Column
{
    const char16_t* heading;
    CString CTubeInfo::*text; // null for the integer columns
    // Used when text is null, so each entry needs exactly one of the two pointers.
    int CSampleInfo::*number;
};

// Renaming a heading makes Read pass over that column in workbooks saved earlier; changing the
// order of entries does not.
const Column kColumns[] = {
    {u"Sample ID", &CTubeInfo::m_strSampleID, nullptr},
    {u"Sample name", &CTubeInfo::m_strSampleName, nullptr},
    {u"Patient name", &CTubeInfo::m_strPatientName, nullptr},
    {u"Patient ID", &CTubeInfo::m_strPatientID, nullptr},
    {u"Sex", nullptr, &CSampleInfo::m_nSex},
    {u"Age", nullptr, &CSampleInfo::m_nAge},
    {u"Collect date", &CTubeInfo::m_strCollectDate, nullptr},
    {u"Proposer", &CTubeInfo::m_strProposer, nullptr},
    {u"Department", &CTubeInfo::m_strDepartment, nullptr},
    {u"Case ID", &CTubeInfo::m_strCaseID, nullptr},
    {u"Bed No.", &CTubeInfo::m_strBedNo, nullptr},
    {u"Hospital", &CTubeInfo::m_strHospital, nullptr},
    {u"Clinic ID", &CTubeInfo::m_strClinicID, nullptr},
    {u"Comments", &CTubeInfo::m_strComments, nullptr},
};
constexpr const char16_t* kWellHeading = u"Well";
constexpr const char16_t* kSheetName = u"Sample set";

// Well index of a label "A1".."H12"; -1 when it is not a well of the plate.
int WellFromLabel(CString label, int rows, int columns)
{
    label.Trim();
    label.MakeUpper();
    if (label.GetLength() < 2) {
        return -1;
    }
    // The row is a single letter; a second letter fails the digit test below.
    const int row = label[0] - u'A';
    int column = 0;
    for (int i = 1; i < label.GetLength(); ++i) {
        // Testing column before it is multiplied keeps it at 10009 or less, so a long run of
        // digits cannot overflow.
        if (label[i] < u'0' || label[i] > u'9' || column > 1000) {
            return -1;
        }
        column = column * 10 + (label[i] - u'0');
    }
    if (row < 0 || row >= rows || column < 1 || column > columns) {
        return -1;
    }
    // On 12 columns "b7" is row 1, column 7, so index 1 * 12 + 7 - 1 = 18. Leading zeros are
    // accepted: "A01" gives the same index as "A1".
    return row * columns + column - 1;
}

// A numeric cell also yields text, so an ID typed as a number is still taken. Blank, boolean and
// error cells give empty text.
CString CellText(const libxl::Sheet& sheet, int row, int col)
{
    switch (sheet.cellType(row, col)) {
    case libxl::CELLTYPE_STRING: {
        const char16_t* text = sheet.readStr(row, col);
        return text != nullptr ? CString(text) : CString();
    }
    case libxl::CELLTYPE_NUMBER:
        return FormatTrimmedNumber(sheet.readNum(row, col), 6);
    default:
        return CString();
    }
}

int CellInt(const libxl::Sheet& sheet, int row, int col)
{
    if (sheet.cellType(row, col) == libxl::CELLTYPE_NUMBER) {
        const double value = sheet.readNum(row, col);
        // The bounds keep the cast within int, and NaN fails them and gives 0. Fractions are cut
        // off: 34.9 becomes 34.
        return value > -1e9 && value < 1e9 ? static_cast<int>(value) : 0;
    }
    const CString text = CellText(sheet, row, col);
    int value = 0;
    // Reads leading digits only: "45 years" gives 45, "-3" gives 0. The limit is tested before
    // each digit is added, so the result is at most 999999999.
    for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i) {
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

} // namespace

// Every well gets a row with its label even when withSamples is 0; the sheet then holds just
// headings and labels.
int CSampleSetWorkbook::Write(const CExperimentData& document, int vertical, int withSamples,
                              const CString& path)
{
    if (path.IsEmpty()) {
        return CExperimentData::FILE_BAD_ARGUMENT;
    }
    libxl::BookPtr book(xlCreateXMLBookW());
    libxl::Sheet* sheet = book ? book->addSheet(kSheetName) : nullptr;
    if (sheet == nullptr) {
        return CExperimentData::FILE_CANNOT_WRITE;
    }
    sheet->writeStr(0, 0, kWellHeading);
    int col = 1;
    for (const auto& column : kColumns) {
        sheet->writeStr(0, col++, column.heading);
    }
    const int rows = document.GetRowCount();
    const int columns = document.GetColCount();
    const int count = rows * columns;
    for (int walk = 0; walk < count; ++walk) {
        // Vertical lists the plate column by column (A1, B1, ...), otherwise row by row.
        const int index = vertical != 0 ? (walk % rows) * columns + walk / rows : walk;
        const CTubeInfo* well = document.GetTubeInfoAt(index);
        // Row 0 holds the headings. Vertically on 8 rows and 12 columns, walk 1 is index 12, so B1
        // lands in sheet row 1 + 1 = 2.
        const int row = walk + 1;
        sheet->writeStr(row, 0, FormatWellLabel(index, columns).GetString());
        if (withSamples == 0 || well == nullptr) {
            continue;
        }
        col = 1;
        for (const auto& column : kColumns) {
            // A zero number means not set and leaves its cell blank, which CellInt reads back as
            // 0.
            if (column.text != nullptr) {
                sheet->writeStr(row, col, (well->*column.text).GetString());
            } else if (well->*column.number != 0) {
                sheet->writeNum(row, col, well->*column.number);
            }
            // Advances for skipped cells too, or later values would slide under the wrong heading.
            ++col;
        }
    }
    return book->save(path.GetString()) ? CExperimentData::FILE_OK : CExperimentData::FILE_CANNOT_WRITE;
}

int CSampleSetWorkbook::Read(CExperimentData& document, const std::vector<int>& sampleTypes,
                             const CString& path)
{
    std::error_code error;
    // The error_code overload makes a path that cannot be examined count as no file instead of
    // throwing.
    if (path.IsEmpty() || !std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error)) {
        return CExperimentData::SAMPLE_SET_CANNOT_OPEN;
    }
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book || !book->load(path.GetString())) {
        return CExperimentData::SAMPLE_SET_BAD_FILE;
    }
    const libxl::Sheet* sheet = book->getSheet(0);
    if (sheet == nullptr) {
        return CExperimentData::SAMPLE_SET_NO_SHEET;
    }
    // Columns are found by heading, so a user may reorder or drop them; the well column is required.
    int wellColumn = -1;
    // -1 marks a heading the sheet lacks; the wells keep their present value for that field.
    std::vector<int> fieldColumn(std::size(kColumns), -1);
    for (int col = 0; col < sheet->lastCol(); ++col) {
        // Spaces around a heading and its letter case do not matter. If a heading occurs twice,
        // the rightmost column is used.
        const CString heading = CellText(*sheet, 0, col).Trim();
        if (heading.CompareNoCase(kWellHeading) == 0) {
            wellColumn = col;
        }
        for (size_t field = 0; field < std::size(kColumns); ++field) {
            if (heading.CompareNoCase(kColumns[field].heading) == 0) {
                fieldColumn[field] = col;
            }
        }
    }
    if (wellColumn < 0) {
        return CExperimentData::SAMPLE_SET_NO_HEADER;
    }
    // Check the whole sheet first: a bad row refuses the import without changing any well.
    std::vector<std::pair<int, int>> rowsByWell;
    std::set<int> seen;
    for (int row = 1; row < sheet->lastRow(); ++row) {
        const CString label = CellText(*sheet, row, wellColumn);
        // Rows without a label are skipped even if other cells are filled. A label made only of
        // spaces is not empty and is refused as a bad well.
        if (label.IsEmpty()) {
            continue;
        }
        const int well = WellFromLabel(label, document.GetRowCount(), document.GetColCount());
        if (well < 0) {
            return CExperimentData::SAMPLE_SET_BAD_WELL;
        }
        // Compares indexes, not text, so "a1" and "A01" count as the same well.
        if (!seen.insert(well).second) {
            return CExperimentData::SAMPLE_SET_DUPLICATE_WELL;
        }
        rowsByWell.emplace_back(well, row);
    }
    if (rowsByWell.empty()) {
        return CExperimentData::SAMPLE_SET_EMPTY;
    }
    // The plate's current sample types decide which wells hold a sample; others take nothing.
    for (int well = 0; well < document.GetTubeCount() && well < static_cast<int>(sampleTypes.size());
         ++well) {
        // Applies to wells the sheet does not mention as well; when sampleTypes is shorter than
        // the plate, the remaining wells keep their type. It must come before the loop below,
        // which asks each well whether it has a sample.
        document.GetTubeInfoAt(well)->m_eSampleType = sampleTypes[well];
    }
    for (const auto& [well, row] : rowsByWell) {
        CTubeInfo* tube = document.GetTubeInfoAt(well);
        if (tube == nullptr || tube->GetBeNoneSampleType() != 0) {
            continue;
        }
        for (size_t field = 0; field < std::size(kColumns); ++field) {
            const int col = fieldColumn[field];
            if (col < 0) {
                continue;
            }
            // When the column exists, an empty cell overwrites the well's value with empty text or
            // 0; only an absent column preserves it.
            if (kColumns[field].text != nullptr) {
                tube->*kColumns[field].text = CellText(*sheet, row, col);
            } else {
                tube->*kColumns[field].number = CellInt(*sheet, row, col);
            }
        }
    }
    return CExperimentData::SAMPLE_SET_OK;
}

/*
 * Reads the number columns of a workbook's first sheet into the caller's lists, checking the
 * arguments, the file and the sheet in turn and returning a separate code for each failure.
 */
#include "external/cyclonix/CRawDataWorkbook.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"

#include <filesystem>
#include <memory>

namespace {

} // namespace

int CRawDataWorkbook::Read(const CString& path, std::vector<double>* lists, int listCount)
{
    if (lists == nullptr || listCount <= 0) {
        return CExperimentData::FILE_BAD_ARGUMENT;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.ToUtf8()), error)) {
        return CExperimentData::FILE_NOT_FOUND;
    }
    libxl::BookPtr book(xlCreateXMLBookW());
    if (!book) {
        return CExperimentData::FILE_CANNOT_READ;
    }
    if (!book->load(path.GetString())) {
        return CExperimentData::FILE_NOT_OURS;
    }
    const libxl::Sheet* sheet = book->getSheet(0);
    if (sheet == nullptr) {
        return CExperimentData::FILE_DAMAGED;
    }
    // Row 0 holds headings; each list runs down its column until the first cell that is not a number.
    for (int list = 0; list < listCount; ++list) {
        // The lists keep their old contents on each of the error returns above; from here on they
        // are replaced.
        lists[list].clear();
        // Column 0 holds the cycle numbers, so list 0 comes from column 1.
        const int column = list + 1;
        for (int row = 1; row < sheet->lastRow(); ++row) {
            // A column with 10, 11, a blank and 12 gives two values, so lists may differ in
            // length.
            if (sheet->cellType(row, column) != libxl::CELLTYPE_NUMBER) {
                break;
            }
            lists[list].push_back(sheet->readNum(row, column));
        }
    }
    return CExperimentData::FILE_OK;
}

// Fuzz target for the workbook reader. The input is split at NUL bytes into the worksheet, the style
// sheet and the shared strings of an otherwise valid workbook, so the mutations reach the XML readers
// instead of dying at the zip checksum. Whatever loads is read cell by cell and saved again.

#include "external/libxl/libxl.h"
#include "tests/support/TempFolder.h"

#include <minizip/zip.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// This and the next three parts never depend on the input, so only the three parts cut from it
// vary between runs.
constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
constexpr std::string_view kPackageRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
constexpr std::string_view kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// The ids and targets must stay in step with the rest: rId1 is the id that the sheet element of
// kWorkbook names, and each target, taken relative to xl/, is an entry name used below.
constexpr std::string_view kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="x/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// Inputs are written into one private folder, removed when the process ends.
std::string UniquePath(const char* suffix)
{
    // Made on the first call and kept until exit, so successive inputs reuse the same two paths.
    static const TempFolder folder;
    return folder.File(std::string("input") + suffix);
}

bool AddPart(zipFile zip, const char* name, std::string_view bytes)
{
    zip_fileinfo info = {};
    // Method 0 and level 0 store the bytes uncompressed.
    if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) != ZIP_OK)
        return false;
    // The result is kept rather than returned, so that the entry is closed even when the write
    // failed.
    const bool written =
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

std::u16string Wide(const std::string& text)
{
    // Each char becomes one UTF-16 unit, which keeps the text intact only for ASCII paths.
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string_view> pieces;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // At most two cuts are made, and later NULs stay in the last piece: "a\0b\0c\0d" gives "a",
    // "b" and "c\0d".
    for (size_t cut; pieces.size() < 2 && (cut = input.find('\0')) != std::string_view::npos;) {
        pieces.push_back(input.substr(0, cut));
        input.remove_prefix(cut + 1);
    }
    pieces.push_back(input);
    // An input with fewer than two NULs gets empty views for the parts it lacks, so indexes 0 to 2
    // below are always valid.
    pieces.resize(3);

    const std::string path = UniquePath(".xlsx");
    zipFile zip = zipOpen64(path.c_str(), 0);
    if (!zip)
        return 0;
    const bool built =
        AddPart(zip, "[Content_Types].xml", kContentTypes) && AddPart(zip, "_rels/.rels", kPackageRels) &&
        AddPart(zip, "xl/workbook.xml", kWorkbook) &&
        AddPart(zip, "xl/_rels/workbook.xml.rels", kWorkbookRels) &&
        AddPart(zip, "xl/worksheets/sheet1.xml", pieces[0]) && AddPart(zip, "xl/styles.xml", pieces[1]) &&
        AddPart(zip, "xl/sharedStrings.xml", pieces[2]);
    // Closed before the result is looked at, so the handle is released on both paths. Closing also
    // writes the zip directory, without which the file could not be read.
    zipClose(zip, nullptr);
    if (!built)
        return 0;

    libxl::Book* book = xlCreateXMLBookW();
    if (book->load(Wide(path).c_str())) {
        for (int i = 0; i < book->sheetCount(); ++i) {
            libxl::Sheet* sheet = book->getSheet(i);
            // Bounded: a fuzzed sheet may claim cells near the sheet limits.
            for (int row = 0; row < sheet->lastRow() && row < 64; ++row) {
                for (int col = 0; col < sheet->lastCol() && col < 64; ++col) {
                    // The values are dropped. Each cell is read as text, as a number and for its
                    // format, whatever type it claims, to run those paths.
                    sheet->readStr(row, col);
                    sheet->readNum(row, col);
                    sheet->cellFormat(row, col);
                }
            }
        }
        book->save(Wide(UniquePath("-saved.xlsx")).c_str());
    }
    book->release();
    // The error_code overload does not throw when a file is absent, as the saved copy is when
    // loading failed.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(UniquePath("-saved.xlsx"), ec);
    return 0;
}

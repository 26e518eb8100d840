// Fuzz targets for the workbook readers, one build per reader (AMPLORA_WORKBOOK_READER names it).
// An input that begins like a zip ("PK") is the whole file, so the container itself is mutated.
// Any other input is split at NUL bytes into the parts of a workbook, in the order of kParts:
// the parts it gives replace the sound ones, so the mutations reach the XML readers (the
// workbook's own parts included) without dying at the zip checksum.

#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageWorkbook.h"
#include "external/libxl/libxl.h"
#include "tests/support/TempFolder.h"

#include <minizip/zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Part
{
    const char* name;
    std::string_view sound;
};

constexpr std::string_view kContentTypes =
    R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
constexpr std::string_view kPackageRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
constexpr std::string_view kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)";
constexpr std::string_view kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="x/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

// In input order: the sheet first, so the older three-part seeds keep their meaning.
const Part kParts[] = {
    {"xl/worksheets/sheet1.xml", ""},
    {"xl/styles.xml", ""},
    {"xl/sharedStrings.xml", ""},
    {"xl/workbook.xml", kWorkbook},
    {"xl/_rels/workbook.xml.rels", kWorkbookRels},
    {"[Content_Types].xml", kContentTypes},
    {"_rels/.rels", kPackageRels},
};

// Inputs are written into one private folder, removed when the process ends.
std::string UniquePath(const char* suffix)
{
    static const TempFolder folder;
    return folder.File(std::string("input") + suffix);
}

bool AddPart(zipFile zip, const char* name, std::string_view bytes)
{
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) != ZIP_OK) {
        return false;
    }
    const bool written =
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

bool WriteParts(const std::string& path, std::string_view input)
{
    std::vector<std::string_view> given;
    for (size_t cut;
         given.size() + 1 < std::size(kParts) && (cut = input.find('\0')) != std::string_view::npos;) {
        given.push_back(input.substr(0, cut));
        input.remove_prefix(cut + 1);
    }
    given.push_back(input);
    zipFile zip = zipOpen64(path.c_str(), 0);
    if (!zip) {
        return false;
    }
    bool built = true;
    for (size_t i = 0; i < std::size(kParts) && built; ++i) {
        built = AddPart(zip, kParts[i].name, i < given.size() ? given[i] : kParts[i].sound);
    }
    zipClose(zip, nullptr);
    return built;
}

bool WriteInput(const std::string& path, std::string_view input)
{
    if (!input.starts_with("PK")) {
        return WriteParts(path, input);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(input.data(), static_cast<std::streamsize>(input.size()));
    return static_cast<bool>(file);
}

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The general reader: whatever loads is read cell by cell and saved again.
void ReadWorkbook(const std::string& path)
{
    libxl::Book* book = xlCreateXMLBookW();
    if (book->load(Wide(path).c_str())) {
        for (int i = 0; i < book->sheetCount(); ++i) {
            libxl::Sheet* sheet = book->getSheet(i);
            // Bounded: a fuzzed sheet may claim cells near the sheet limits.
            for (int row = 0; row < sheet->lastRow() && row < 64; ++row) {
                for (int col = 0; col < sheet->lastCol() && col < 64; ++col) {
                    sheet->readStr(row, col);
                    sheet->readNum(row, col);
                    sheet->cellFormat(row, col);
                }
            }
        }
        book->save(Wide(UniquePath("-saved.xlsx")).c_str());
    }
    book->release();
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "workbook reader broke its promise: %s\n", what);
        std::abort();
    }
}

void ReadLanguage(const std::string& path)
{
    LanguageTable table;
    if (ReadLanguageWorkbook(Wide(path), table) == 0) {
        for (const auto& [id, texts] : table) {
            Require(id >= 0, "negative text id");
        }
    }
}

void ReadSampleSet(const std::string& path)
{
    CExperimentData doc;
    std::vector<int> types(96, 1);
    types[5] = 0;
    doc.InputSampleSetInfo(types, CString::FromUtf8(path));
    doc.ExportSampleSetInfo(1, 1, CString::FromUtf8(UniquePath("-saved.xlsx")));
}

void ReadRawData(const std::string& path)
{
    constexpr int kLists = 96;
    std::vector<std::vector<double>> lists(kLists);
    CExperimentData doc;
    if (doc.ReadOriginalDataFromExcel(CString::FromUtf8(path), lists.data(), kLists) == 0) {
        for (const std::vector<double>& list : lists) {
            Require(list.size() <= 1048576, "more values than a sheet has rows");
        }
    }
}

using Reader = void (*)(const std::string&);

Reader ReaderFor(std::string_view name)
{
    const struct
    {
        std::string_view name;
        Reader read;
    } readers[] = {{"xlsx_load", ReadWorkbook},
                   {"language_workbook", ReadLanguage},
                   {"sample_set_workbook", ReadSampleSet},
                   {"raw_data_workbook", ReadRawData}};
    for (const auto& reader : readers) {
        if (reader.name == name) {
            return reader.read;
        }
    }
    Require(false, "unknown AMPLORA_WORKBOOK_READER");
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Reader read = ReaderFor(AMPLORA_WORKBOOK_READER);
    const std::string path = UniquePath(".xlsx");
    if (WriteInput(path, std::string_view(reinterpret_cast<const char*>(data), size))) {
        read(path);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(UniquePath("-saved.xlsx"), ec);
    return 0;
}

/*
 * Fills a Book from an .xlsx package by following its relationships: package to workbook part,
 * workbook part to shared strings, styles and sheets. Strings and styles are read before the
 * sheets, because the worksheet parser gets both when it is built. Besides the content, the loader
 * records part names, the format list and the loaded state of each sheet, which the updater later
 * compares against. A failure returns false with a message and can leave the Book partly filled.
 */
#include "external/libxl/XlsxLoader.h"

#include "external/libxl/Book.h"
#include "external/libxl/Font.h"
#include "external/libxl/Format.h"
#include "external/libxl/RelationshipsParser.h"
#include "external/libxl/SharedStringsParser.h"
#include "external/libxl/Sheet.h"
#include "external/libxl/StylesParser.h"
#include "external/libxl/WorkbookPartParser.h"
#include "external/libxl/WorksheetParser.h"
#include "external/libxl/XlText.h"
#include "external/libxl/ZipReader.h"

#include <filesystem>
#include <new>

namespace libxl {

namespace {

// Resolves a relationship target against the folder of the part that names it.
std::string ResolvePart(const std::string& folder, const std::string& target)
{
    // A leading slash means the package root; otherwise the folder, which must be empty or end in
    // a slash, goes in front. "xl/" with "../docProps/app.xml" gives "docProps/app.xml".
    const std::string joined = !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= joined.size()) {
        // Without a further slash the last segment reaches to the end, and start then moves past
        // the size and ends the loop.
        const size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments) {
        resolved += (resolved.empty() ? "" : "/") + segment;
    }
    return resolved;
}

// Puts the _rels folder beside the part: "xl/workbook.xml" has its relationships in
// "xl/_rels/workbook.xml.rels".
std::string RelsPartOf(const std::string& part)
{
    const std::string folder = PartFolder(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

} // namespace

bool XlsxLoader::load(const std::string& path, std::string& error)
{
    std::error_code ec;
    // With an error code passed in, a failing lookup yields false instead of an exception.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
        error = "no such file";
        return false;
    }
    ZipReader zip;
    if (!zip.open(path)) {
        error = "not an .xlsx file (no zip archive)";
        return false;
    }
    try {
        return loadAll(zip, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
}

bool XlsxLoader::loadAll(ZipReader& zip, std::string& error)
{
    // The usual location, kept when the package has no relationships part or that part names no
    // workbook.
    std::string workbookPart = "xl/workbook.xml";
    if (zip.has("_rels/.rels")) {
        RelationshipsParser packageRels;
        if (!packageRels.parse(zip, "_rels/.rels", error)) {
            return false;
        }
        const std::string target = packageRels.targetOfType("/officeDocument");
        if (!target.empty()) {
            workbookPart = ResolvePart("", target);
        }
    }
    if (!zip.has(workbookPart)) {
        error = "not a workbook (no " + workbookPart + ")";
        return false;
    }
    WorkbookPartParser workbook;
    if (!workbook.parse(zip, workbookPart, error)) {
        return false;
    }
    if (!workbook.sawWorkbook()) {
        error = "not a workbook";
        return false;
    }
    RelationshipsParser rels;
    if (!rels.parse(zip, RelsPartOf(workbookPart), error)) {
        return false;
    }
    const std::string folder = PartFolder(workbookPart);
    m_book.m_workbookPart = workbookPart;
    m_book.m_workbookRelsPart = RelsPartOf(workbookPart);

    SharedStringsParser sharedStrings;
    const std::string stringsTarget = rels.targetOfType("/sharedStrings");
    // A workbook without shared strings is accepted, and the sheets then get an empty list; a
    // listed part that fails to parse ends the load.
    if (!stringsTarget.empty() && !sharedStrings.parse(zip, ResolvePart(folder, stringsTarget), error)) {
        return false;
    }
    const std::string stylesTarget = rels.targetOfType("/styles");
    // Slot 0 stands for the default format. loadStyles appends from record 1 on, so a position in
    // this list equals the style index in the file.
    m_formats.assign(1, nullptr);
    if (!stylesTarget.empty() && !loadStyles(zip, ResolvePart(folder, stylesTarget), error)) {
        return false;
    }
    m_book.m_stylesPart = stylesTarget.empty() ? std::string() : ResolvePart(folder, stylesTarget);
    // XlsxUpdater::styleOf turns a position in this list back into the file's style number, so its
    // order must not change.
    m_book.m_loadedFormats = m_formats;

    for (const WorkbookPartParser::SheetEntry& entry : workbook.sheets()) {
        const auto found = rels.relationships().find(entry.relationshipId);
        if (found == rels.relationships().end()) {
            error = "sheet " + entry.name + " has no part";
            return false;
        }
        // Chart sheets hold no cells; the program never reads them.
        const std::string& type = found->second.type;
        // The size test guards the subtraction, which would wrap around for a type shorter than
        // ten characters.
        if (type.size() >= 10 && type.compare(type.size() - 10, 10, "chartsheet") == 0) {
            continue;
        }
        Sheet* sheet = m_book.appendSheet(FromUtf8(entry.name));
        WorksheetParser parser(*sheet, sharedStrings.strings(), m_formats);
        const std::string part = ResolvePart(folder, found->second.target);
        if (!parser.parse(zip, part, error)) {
            return false;
        }
        // The baseline for a later update is taken after parsing, when the sheet holds what the
        // file has. kMaxRows lies past the last possible row and means that no row has changed.
        sheet->m_partName = part;
        sheet->m_loadedName = sheet->m_name;
        sheet->m_loadedCols = sheet->m_cols;
        sheet->m_firstChangedRow = kMaxRows;
    }
    return true;
}

bool XlsxLoader::loadStyles(ZipReader& zip, const std::string& part, std::string& error)
{
    StylesParser styles;
    if (!styles.parse(zip, part, error)) {
        return false;
    }
    std::vector<Font*> fonts;
    for (size_t i = 0; i < styles.fonts().size(); ++i) {
        const StylesParser::FontRecord& record = styles.fonts()[i];
        // Record 0 overwrites the font the book already has, so m_fonts must not be empty here.
        // Later records add fonts, which keeps fonts[i] in step with record i.
        Font* font = i == 0 ? m_book.m_fonts.front().get() : m_book.addFont();
        font->m_faceName = record.face;
        font->setSize(record.size);
        font->setBold(record.bold);
        font->setUnderline(record.underline ? UNDERLINE_SINGLE : UNDERLINE_NONE);
        fonts.push_back(font);
    }
    const auto& borders = styles.borders();
    for (size_t i = 0; i < styles.cellFormats().size(); ++i) {
        const StylesParser::CellFormatRecord& record = styles.cellFormats()[i];
        // Record 0 is written into the default format itself, so cells without a format look the
        // way the file's style 0 does.
        Format* format = i == 0 ? m_book.defaultFormat() : m_book.addFormat();
        // An index beyond the font list leaves the format with the font it was created with.
        if (record.font < fonts.size()) {
            format->setFont(fonts[record.font]);
        }
        format->setAlignH(record.alignH);
        format->setAlignV(record.alignV);
        format->setWrap(record.wrap);
        if (record.border < borders.size()) {
            const StylesParser::BorderRecord& border = borders[record.border];
            // Only the presence of a border is carried over; the model knows no style but thin.
            format->setBorderLeft(border.left ? BORDERSTYLE_THIN : BORDERSTYLE_NONE);
            format->setBorderRight(border.right ? BORDERSTYLE_THIN : BORDERSTYLE_NONE);
            format->setBorderTop(border.top ? BORDERSTYLE_THIN : BORDERSTYLE_NONE);
            format->setBorderBottom(border.bottom ? BORDERSTYLE_THIN : BORDERSTYLE_NONE);
        }
        if (i > 0) {
            m_formats.push_back(format);
        }
    }
    return true;
}

} // namespace libxl

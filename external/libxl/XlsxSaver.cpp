/*
 * Writes a whole Book as a new .xlsx file: libxlsxwriter fills a scratch file, whose bytes are
 * then read back and handed to the caller. Within a sheet, column widths and row heights come
 * first, then merges, then cells. Cell formats become style records through two caches, one by
 * Format object and one by appearance, so that equal formats share a record. The style records
 * belong to the open workbook and are freed with it.
 */
#include "external/libxl/XlsxSaver.h"

#include "external/libxl/Book.h"
#include "external/libxl/Font.h"
#include "external/libxl/Format.h"
#include "external/libxl/ScratchFile.h"
#include "external/libxl/Sheet.h"
#include "external/libxl/XlText.h"
#include "platform/CClassicNumbersScope.h"

#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace libxl {

namespace fs = std::filesystem;

namespace {

// General alignment maps to no alignment at all, which leaves the choice to the cell's type.
uint8_t AlignHOf(AlignH align)
{
    switch (align) {
    case ALIGNH_LEFT:
        return LXW_ALIGN_LEFT;
    case ALIGNH_CENTER:
        return LXW_ALIGN_CENTER;
    case ALIGNH_RIGHT:
        return LXW_ALIGN_RIGHT;
    case ALIGNH_GENERAL:
        break;
    }
    return LXW_ALIGN_NONE;
}

// Bottom maps to none because it is what a cell has when no vertical alignment is stored.
uint8_t AlignVOf(AlignV align)
{
    switch (align) {
    case ALIGNV_TOP:
        return LXW_ALIGN_VERTICAL_TOP;
    case ALIGNV_CENTER:
        return LXW_ALIGN_VERTICAL_CENTER;
    case ALIGNV_BOTTOM:
        break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t BorderOf(BorderStyle style)
{
    return style == BORDERSTYLE_THIN ? LXW_BORDER_THIN : LXW_BORDER_NONE;
}

} // namespace

bool XlsxSaver::write(std::string& bytes, std::string& error)
{
    std::error_code ec;
    const fs::path scratch = ScratchWorkbookPath("workbook");
    bool written = false;
    {
        // libxlsxwriter prints numbers with printf: a decimal comma would make the file unreadable.
        CClassicNumbersScope classicNumbers;
        written = writeFile(scratch.string(), error);
    }
    if (written) {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        // A scratch file that could not be opened leaves the stream failed, with neither state
        // set, and is reported here.
        written = in.good() || in.eof();
        if (!written) {
            error = "cannot read the written workbook back";
        }
    }
    // Runs after success and failure alike; the error code keeps a failed removal from throwing or
    // changing the result.
    fs::remove(scratch, ec);
    return written;
}

bool XlsxSaver::writeFile(const std::string& path, std::string& error)
{
    // Zeroed options leave constant-memory mode off. That mode flushes rows as it goes, while
    // writeSheet returns to earlier rows when cells follow the merges.
    lxw_workbook_options options = {};
    m_workbook = workbook_new_opt(path.c_str(), &options);
    if (!m_workbook) {
        error = "cannot start the workbook";
        return false;
    }
    bool written = true;
    for (const auto& sheet : m_book.m_sheets) {
        lxw_worksheet* worksheet = workbook_add_worksheet(m_workbook, ToUtf8(sheet->m_name).c_str());
        if (!worksheet || !writeSheet(*sheet, worksheet)) {
            error = "cannot write sheet " + ToUtf8(sheet->m_name);
            written = false;
            // Leaves only the loop: workbook_close below must still run, since it also frees the
            // workbook.
            break;
        }
    }
    const lxw_error closed = workbook_close(m_workbook);
    m_workbook = nullptr;
    // A sheet error found earlier keeps its message; the result of closing counts only when the
    // sheets went well.
    if (written && closed != LXW_NO_ERROR) {
        error = std::string("cannot write the file: ") + lxw_strerror(closed);
        written = false;
    }
    return written;
}

bool XlsxSaver::writeSheet(const Sheet& sheet, lxw_worksheet* worksheet)
{
    if (!sheet.m_gridlines) {
        worksheet_gridlines(worksheet, LXW_HIDE_ALL_GRIDLINES);
    }
    for (const Sheet::ColRange& range : sheet.m_cols) {
        if (worksheet_set_column(worksheet, range.first, range.last, range.width, nullptr) != LXW_NO_ERROR) {
            return false;
        }
    }
    for (const auto& [row, height] : sheet.m_rowHeights) {
        if (worksheet_set_row(worksheet, row, height, nullptr) != LXW_NO_ERROR) {
            return false;
        }
    }
    // Merges first: they write blanks into their cells, which the real cells below then replace.
    for (const Sheet::Merge& m : sheet.m_merges) {
        // libxlsxwriter refuses to merge a single cell, which would fail the whole sheet for a
        // range that changes nothing.
        if (m.rowFirst == m.rowLast && m.colFirst == m.colLast) {
            continue;
        }
        if (worksheet_merge_range(worksheet, m.rowFirst, m.colFirst, m.rowLast, m.colLast, "", nullptr) !=
            LXW_NO_ERROR) {
            return false;
        }
    }
    std::string utf8;
    for (const auto& [row, cells] : sheet.m_rows) {
        for (const auto& [col, cell] : cells) {
            lxw_format* style = nullptr;
            if (!styleOf(cell.format, style)) {
                return false;
            }
            lxw_error result = LXW_NO_ERROR;
            switch (cell.type) {
            case CELLTYPE_NUMBER:
                result = worksheet_write_number(worksheet, row, col, cell.number, style);
                break;
            case CELLTYPE_BOOLEAN:
                result = worksheet_write_boolean(worksheet, row, col, cell.number != 0.0, style);
                break;
            case CELLTYPE_STRING:
                if (!cell.text.empty()) {
                    // Text that reads _x000D_ literally is stored as _x005F_x000D_, so that
                    // decoding on load gives back the seven characters and not a carriage return.
                    utf8 = ToUtf8(ProtectLiteralEscapes(cell.text));
                    result = worksheet_write_string(worksheet, row, col, utf8.c_str(), style);
                    break;
                }
                [[fallthrough]];
            default:
                // An empty text cannot be stored as text; it keeps its format as a blank cell.
                if (style) {
                    result = worksheet_write_blank(worksheet, row, col, style);
                }
                break;
            }
            if (result != LXW_NO_ERROR) {
                return false;
            }
        }
    }
    return true;
}

// Returns false only when a style cannot be created. True with a null style is a valid answer and
// means the default look.
bool XlsxSaver::styleOf(const Format* format, lxw_format*& style)
{
    style = nullptr;
    if (!format) {
        return true;
    }
    const auto known = m_styleByFormat.find(format);
    if (known != m_styleByFormat.end()) {
        style = known->second;
        return true;
    }
    if (!makeStyle(*format, style)) {
        return false;
    }
    // A null style is remembered too, so a format that looks like the default is compared just
    // once.
    m_styleByFormat.emplace(format, style);
    return true;
}

// A format that looks like the default needs no style record: style stays null.
bool XlsxSaver::makeStyle(const Format& format, lxw_format*& style)
{
    // Reads through the font pointer, so both the given format and the book's default format must
    // have a font.
    auto keyOf = [](const Format& f) {
        const Font& font = *f.font();
        return FormatKey(font.faceName(), font.size(), font.bold(), font.underline(), f.alignH(), f.alignV(),
                         f.wrap(), f.borderLeft(), f.borderRight(), f.borderTop(), f.borderBottom());
    };
    const FormatKey key = keyOf(format);
    const FormatKey plain = keyOf(*m_book.defaultFormat());
    if (key == plain) {
        return true;
    }
    // Reached when another Format object with the same look came first; both then use its record.
    const auto known = m_styleByKey.find(key);
    if (known != m_styleByKey.end()) {
        style = known->second;
        return true;
    }
    style = workbook_add_format(m_workbook);
    if (!style) {
        return false;
    }
    const Font& font = *format.font();
    format_set_font_name(style, font.faceName().c_str());
    format_set_font_size(style, font.size());
    if (font.bold()) {
        format_set_bold(style);
    }
    if (font.underline() == UNDERLINE_SINGLE) {
        format_set_underline(style, LXW_UNDERLINE_SINGLE);
    }
    // format_set_align keeps horizontal and vertical settings apart, so the second call below does
    // not undo this one.
    if (format.alignH() != ALIGNH_GENERAL) {
        format_set_align(style, AlignHOf(format.alignH()));
    }
    if (format.alignV() != ALIGNV_BOTTOM) {
        format_set_align(style, AlignVOf(format.alignV()));
    }
    if (format.wrap()) {
        format_set_text_wrap(style);
    }
    format_set_left(style, BorderOf(format.borderLeft()));
    format_set_right(style, BorderOf(format.borderRight()));
    format_set_top(style, BorderOf(format.borderTop()));
    format_set_bottom(style, BorderOf(format.borderBottom()));
    // Stored only once the record is complete. A property added above must also enter FormatKey,
    // or formats that differ in it would share one record.
    m_styleByKey.emplace(key, style);
    return true;
}

} // namespace libxl

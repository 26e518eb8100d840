/*
 * Formats the cells of a report sheet through libxl. The writing and drawing functions start from
 * a copy of the cell's present format and change only their own part of it, so borders, fonts and
 * alignment set by separate calls add up on one cell. SetReportSheetLayout sets the height of
 * every row of the layout, so it has to come before FitReportCellLines, which enlarges single
 * rows. Text for FitReportCellLines should first pass through ToCellLines, because only line feeds
 * are counted.
 */
#include "analysis/ReportSheetCells.h"

#include "external/libxl/libxl.h"

namespace {

constexpr int kMarginColRight = tagReportLayout::kFirstCol + tagReportLayout::kColCount;
constexpr int kMarginRow = tagReportLayout::kLastRow + 1;

// A libxl format can be shared by many cells, so changing the one a cell returns would restyle the
// others too. The copy belongs to the book and is not freed here.
libxl::Format* CopyCellFormat(libxl::Book* book, libxl::Sheet* sheet, int row, int col)
{
    return book->addFormat(sheet->cellFormat(row, col));
}

bool WriteWithFont(int row, int col, const CString& text, libxl::Book* book, libxl::Sheet* sheet,
                   void (*style)(libxl::Font*, int), int fontSize)
{
    libxl::Format* format = CopyCellFormat(book, sheet, row, col);
    // The font is copied for the same reason as the format: other formats may refer to it.
    libxl::Font* font = book->addFont(format->font());
    style(font, fontSize);
    format->setFont(font);
    return sheet->writeStr(row, col, text, format);
}

void MakeBold(libxl::Font* font, int fontSize)
{
    font->setBold(true);
    if (fontSize != -1) {
        font->setSize(fontSize);
    }
}

void MakeUnderlined(libxl::Font* font, int)
{
    font->setUnderline(libxl::UNDERLINE_SINGLE);
}

} // namespace

void SetReportSheetLayout(libxl::Book* book, libxl::Sheet* sheet)
{
    // Both defaults are read before column 0 and row 0 are resized, since every later size is a
    // multiple of them.
    const double width = sheet->colWidth(0);
    const double height = sheet->rowHeight(0);
    sheet->setCol(0, 0, width / 15);
    sheet->setCol(tagReportLayout::kFirstCol, kMarginColRight - 1, width * 0.92);
    sheet->setCol(kMarginColRight, kMarginColRight, width / 15);
    sheet->setRow(0, height * 1.5);
    for (int row = 1; row <= tagReportLayout::kLastRow; ++row) {
        sheet->setRow(row, height * 1.2);
    }
    sheet->setRow(kMarginRow, height / 5);
    DrawReportBoxes(book, sheet, tagReportLayout::kDateBoxTop, tagReportLayout::kDateBoxBottom, 0,
                    kMarginColRight);
    DrawReportBoxes(book, sheet, tagReportLayout::kPatientBoxTop, tagReportLayout::kPatientBoxBottom, 0,
                    kMarginColRight);
    // The last box ends on the thin margin row, 38, so its bottom border lies below the last text
    // row, 37.
    DrawReportBoxes(book, sheet, tagReportLayout::kResultBoxTop, kMarginRow, 0, kMarginColRight);
    sheet->setDisplayGridlines(false);
}

void DrawReportBoxes(libxl::Book* book, libxl::Sheet* sheet, int top, int bottom, int left, int right)
{
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            const bool edge = row == top || row == bottom || col == left || col == right;
            if (!edge) {
                continue;
            }
            // A corner cell passes two of the tests below, so it gets one copy that carries both
            // borders.
            libxl::Format* format = CopyCellFormat(book, sheet, row, col);
            if (row == top) {
                format->setBorderTop(libxl::BORDERSTYLE_THIN);
            }
            if (row == bottom) {
                format->setBorderBottom(libxl::BORDERSTYLE_THIN);
            }
            if (col == left) {
                format->setBorderLeft(libxl::BORDERSTYLE_THIN);
            }
            if (col == right) {
                format->setBorderRight(libxl::BORDERSTYLE_THIN);
            }
            sheet->setCellFormat(row, col, format);
        }
    }
}

bool WriteReportLabelCell(int row, int col, const CString& text, int fontSize, libxl::Book* book,
                          libxl::Sheet* sheet)
{
    return WriteWithFont(row, col, text, book, sheet, MakeBold, fontSize);
}

bool WriteReportValueCell(int row, int col, const CString& text, libxl::Book* book, libxl::Sheet* sheet)
{
    return WriteWithFont(row, col, text, book, sheet, MakeUnderlined, -1);
}

bool WriteReportBlockCell(int row, int col, int lastRow, int lastCol, const CString& text, libxl::Book* book,
                          libxl::Sheet* sheet)
{
    libxl::Format* format = CopyCellFormat(book, sheet, row, col);
    format->setWrap(true);
    format->setAlignH(libxl::ALIGNH_LEFT);
    format->setAlignV(libxl::ALIGNV_TOP);
    // The text goes into the top left cell, the one a merged area shows. The merge is made even
    // when the write fails, and the result is true only if both succeed.
    const bool written = sheet->writeStr(row, col, text, format);
    return sheet->setMerge(row, lastRow, col, lastCol) && written;
}

CString ToCellLines(const CString& text)
{
    CString lines = text;
    // Pairs are replaced first; the other way round, "\r\n" would turn into two line feeds and add
    // an empty line.
    lines.Replace(u"\r\n", u"\n");
    lines.Replace(u'\r', u'\n');
    return lines;
}

void FitReportCellLines(int row, int col, const CString& text, libxl::Book* book, libxl::Sheet* sheet)
{
    int lineCount = 1;
    for (char16_t c : text.View()) {
        lineCount += c == u'\n' ? 1 : 0;
    }
    if (lineCount == 1) {
        return;
    }
    libxl::Format* format = CopyCellFormat(book, sheet, row, col);
    format->setWrap(true);
    sheet->setCellFormat(row, col, format);
    // The row's current height is multiplied: a row of 18 points with three lines of text becomes
    // 54 points high.
    sheet->setRow(row, sheet->rowHeight(row) * lineCount);
}

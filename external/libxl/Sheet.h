#pragma once

#include "external/libxl/XlEnums.h"

#include <map>
#include <string>
#include <vector>

namespace libxl {

class Book;
class Format;

// One worksheet of a Book. Rows and columns are 0-based; widths are in characters, heights in points.
class Sheet
{
public:
    static constexpr double kDefaultColWidth = 8.43;
    static constexpr double kDefaultRowHeight = 15.0;

    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    const char16_t* name() const { return m_name.c_str(); }
    // Refused (false, name unchanged) for a name addSheet would refuse.
    bool setName(const char16_t* name);

    // A null format keeps the cell's current format. Text longer than a cell can hold (32767) and
    // numbers that are not finite are refused.
    bool writeStr(int row, int col, const char16_t* value, Format* format = nullptr);
    bool writeNum(int row, int col, double value, Format* format = nullptr);

    // Null for empty and non-text cells. The pointer stays valid until the cell is written again.
    const char16_t* readStr(int row, int col, Format** format = nullptr) const;
    // 0 for empty and non-number cells; a true/false cell reads as 1 or 0.
    double readNum(int row, int col, Format** format = nullptr) const;
    CellType cellType(int row, int col) const;

    // A cell without a format of its own gets a fresh copy of the default format, so that changing
    // what this returns changes only this cell and never every unformatted cell of the book.
    Format* cellFormat(int row, int col);
    void setCellFormat(int row, int col, Format* format);

    // One past the last used row and column (0 for an empty sheet).
    int lastRow() const { return m_lastRow; }
    int lastCol() const { return m_lastCol; }

    double colWidth(int col) const;
    double rowHeight(int row) const;
    bool setCol(int colFirst, int colLast, double width);
    bool setRow(int row, double height);
    // Refuses ranges that are out of the sheet, reversed, or overlap an earlier merge.
    bool setMerge(int rowFirst, int rowLast, int colFirst, int colLast);

    bool displayGridlines() const { return m_gridlines; }
    void setDisplayGridlines(bool show = true) { m_gridlines = show; }

private:
    friend class Book;
    friend class XlsxLoader;
    friend class XlsxSaver;
    friend class WorksheetParser;
    friend class XlsxUpdater;

    struct Cell
    {
        CellType type = CELLTYPE_BLANK;
        double number = 0.0;
        std::u16string text;
        Format* format = nullptr;
    };
    struct ColRange
    {
        int first;
        int last;
        double width;
    };
    struct Merge
    {
        int rowFirst;
        int rowLast;
        int colFirst;
        int colLast;
    };

    Sheet(Book* book, std::u16string name) : m_book(book), m_name(std::move(name)) {}

    static bool inSheet(int row, int col) { return row >= 0 && row < kMaxRows && col >= 0 && col < kMaxCols; }
    const Cell* findCell(int row, int col) const;
    Cell& touchCell(int row, int col);
    bool acceptsFormat(const Format* format) const;

    Book* m_book;
    std::u16string m_name;
    std::map<int, std::map<int, Cell>> m_rows;
    std::vector<ColRange> m_cols; // sorted, not overlapping
    std::map<int, double> m_rowHeights;
    std::vector<Merge> m_merges;
    bool m_gridlines = true;
    int m_lastRow = 0;
    int m_lastCol = 0;
    // What a sheet loaded from a file was there, so that an update of that file rewrites only
    // what changed since: the sheet's part in the package, its name and column widths, and
    // the first row a cell, format, merge or height was set on since (kMaxRows: none).
    std::string m_partName;
    std::u16string m_loadedName;
    std::vector<ColRange> m_loadedCols;
    int m_firstChangedRow = kMaxRows;
};

} // namespace libxl

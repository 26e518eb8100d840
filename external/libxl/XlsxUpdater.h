#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace libxl {

class Book;
class Format;
class Sheet;

// Writes a book that was loaded from a file as an update of that file's package: the parts the
// book did not change are copied as they were, so everything the book does not model survives.
// A changed sheet keeps its XML up to the first row written since the load; from there its rows,
// and its merges, come from the book, and columns whose width changed get the new width. Added
// sheets become new parts, listed in the workbook, its relationships and the content types.
// Cells written since the load take their style from the file's own cell formats where they
// use one, else from a format added to the styles part for their alignment.
class XlsxUpdater
{
public:
    explicit XlsxUpdater(Book& book) : m_book(book) {}
    bool write(std::string& bytes, std::string& error);

private:
    struct Part
    {
        std::string name;
        std::string content;
        std::uint32_t dosDate = 0;
    };

    bool readSource(std::string& error);
    Part* find(const std::string& name);
    bool updateSheet(Sheet& sheet, std::string& xml, std::string& error);
    bool addSheet(Sheet& sheet, std::string& error);
    // The rows from firstRow as the book holds them, their elements with the sheet's prefix p.
    std::string rowsFrom(const Sheet& sheet, int firstRow, const std::string& p);
    int styleOf(const Format* format);
    bool addStyles(std::string& error);
    bool writePackage(std::string& bytes, std::string& error) const;

    Book& m_book;
    std::vector<Part> m_parts;
    std::vector<Part> m_added;
    // Formats of cells written since the load that the styles part does not hold yet, in the
    // order of their new cell-format indices.
    std::vector<const Format*> m_newStyles;
    std::map<const Format*, int> m_styleIndex;
    int m_loadedStyleCount = 0;
};

} // namespace libxl

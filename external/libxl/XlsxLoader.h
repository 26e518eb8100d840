#pragma once

#include <string>
#include <vector>

namespace libxl {

class Book;
class Format;
class ZipReader;

// Reads an .xlsx file into a fresh Book: sheets in order, their cells, and the formats, column
// widths, row heights, merges and gridline settings the program writes.
class XlsxLoader
{
public:
    explicit XlsxLoader(Book& book) : m_book(book) {}
    bool load(const std::string& path, std::string& error);

private:
    bool loadAll(ZipReader& zip, std::string& error);
    bool loadStyles(ZipReader& zip, const std::string& part, std::string& error);

    Book& m_book;
    std::vector<Format*> m_formats; // by cell-format index of the file; [0] stays null (the default)
};

} // namespace libxl

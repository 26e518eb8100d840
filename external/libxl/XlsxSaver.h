#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace libxl {

class Book;
class Format;
class Sheet;

// Turns a Book into the bytes of an .xlsx file through libxlsxwriter.
class XlsxSaver
{
public:
    explicit XlsxSaver(const Book& book) : m_book(book) {}
    bool write(std::string& bytes, std::string& error);

private:
    // Everything that tells two formats apart in the file; equal keys share one style record.
    using FormatKey = std::tuple<std::string, int, bool, int, int, int, bool, int, int, int, int>;

    bool writeFile(const std::string& path, std::string& error);
    bool writeSheet(const Sheet& sheet, lxw_worksheet* worksheet);
    bool styleOf(const Format* format, lxw_format*& style);
    bool makeStyle(const Format& format, lxw_format*& style);

    const Book& m_book;
    lxw_workbook* m_workbook = nullptr;
    std::unordered_map<const Format*, lxw_format*> m_styleByFormat;
    std::map<FormatKey, lxw_format*> m_styleByKey;
};

} // namespace libxl

#pragma once

#include "external/libxl/XlEnums.h"

#include <string>

namespace libxl {

class Book;

// A font owned by its Book; formats point at it, so a change shows in every format that uses it.
class Font
{
public:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool bold() const { return m_bold; }
    void setBold(bool bold = true) { m_bold = bold; }
    int size() const { return m_size; }
    // Sizes outside 1..409 points are ignored, as the file format cannot hold them.
    void setSize(int size);
    Underline underline() const { return m_underline; }
    void setUnderline(Underline underline) { m_underline = underline; }

    const Book* owner() const { return m_owner; }
    const std::string& faceName() const { return m_faceName; }

private:
    friend class Book;
    friend class XlsxLoader;
    explicit Font(const Book* owner) : m_owner(owner) {}
    void copyFrom(const Font& other);

    const Book* m_owner;
    std::string m_faceName = "Calibri";
    int m_size = 11;
    bool m_bold = false;
    Underline m_underline = UNDERLINE_NONE;
};

} // namespace libxl

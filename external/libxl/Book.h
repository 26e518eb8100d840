#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace libxl {

class Font;
class Format;
class Sheet;

// An .xlsx workbook held in memory. Sheets, formats and fonts belong to the book and live until
// release() or a successful load().
class Book
{
public:
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // Null when the name is not a valid sheet name or another sheet has it (ignoring case).
    Sheet* addSheet(const char16_t* name);
    Sheet* getSheet(int index) const;
    int sheetCount() const { return static_cast<int>(m_sheets.size()); }

    // Copies of the given format or font, or of the defaults when none is given.
    Format* addFormat(Format* initFormat = nullptr);
    Font* addFont(Font* initFont = nullptr);

    // Paths are the program's (platform/FileSystem.h): '\' separators and relative paths work.
    // Replaces the book's content with the file's; on failure the book is left as it was.
    bool load(const char16_t* filename);
    // The target is replaced atomically, so a failed save leaves the last saved file in place. A
    // read-only target is refused. useTempFile changes nothing: the file is always made aside.
    bool save(const char16_t* filename, bool useTempFile = false);
    // Saves a book that load() read by updating the package of the file it was read from:
    // every part of that file the book did not change is kept as it was, byte for byte
    // (formulas, number formats, pictures, hidden sheets and all else the book does not hold),
    // the changed sheets keep their rows above the first one written, and new sheets are added.
    // A book not read from a file is saved as save() does.
    bool saveKeepingParts(const char16_t* filename);

    // What the last load, save or addSheet ran into; "ok" when it succeeded.
    const char* errorMessage() const { return m_error.c_str(); }
    void release();

private:
    friend Book* CreateBook();
    friend class Sheet;
    friend class XlsxLoader;
    friend class XlsxSaver;
    friend class XlsxUpdater;

    Book();
    ~Book();
    Format* defaultFormat() const { return m_formats.front().get(); }
    Sheet* appendSheet(std::u16string name);
    void takeContentOf(Book& other);
    bool fail(std::string message);
    // Makes the file's bytes with make and puts them in place of filename.
    bool writeFile(const char16_t* filename, const std::function<bool(std::string&, std::string&)>& make);

    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<std::unique_ptr<Font>> m_fonts;     // [0] is the default font
    std::vector<std::unique_ptr<Format>> m_formats; // [0] is the default format
    std::string m_error = "ok";
    // Where load() read the book from (a system path), its workbook, relationships and styles
    // parts, and the cell formats in the order of the file's styles; empty for a new book.
    std::string m_sourcePath;
    std::string m_workbookPart;
    std::string m_workbookRelsPart;
    std::string m_stylesPart;
    std::vector<Format*> m_loadedFormats;
};

// Our own entry point; xlCreateXMLBookW forwards to it.
Book* CreateBook();

} // namespace libxl

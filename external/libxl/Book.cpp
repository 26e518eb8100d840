/*
 * Holds a workbook in memory and moves it from and to files. The book owns its sheets, fonts and
 * formats, and each of these points back to its book. Loading fills a second, temporary book and
 * takes over its content on success. Both ways of saving first build the complete file as bytes
 * and then go through writeFile to replace the target. Failures leave a message in m_error.
 */
#include "external/libxl/Book.h"

#include "external/libxl/Font.h"
#include "external/libxl/Format.h"
#include "external/libxl/Sheet.h"
#include "external/libxl/XlText.h"
#include "external/libxl/XlsxLoader.h"
#include "external/libxl/XlsxSaver.h"
#include "external/libxl/XlsxUpdater.h"
#include "external/libxl/libxl.h"
#include "platform/CAtomicFile.h"
#include "platform/FileSystem.h"

#include <functional>
#include <new>

namespace libxl {

Book* CreateBook()
{
    return new (std::nothrow) Book();
}

Book::Book()
{
    // The first font and format serve as templates for later ones. The font comes first because
    // the format keeps a pointer to it.
    m_fonts.emplace_back(new Font(this));
    m_formats.emplace_back(new Format(this, m_fonts.front().get()));
}

Book::~Book() = default;

void Book::release()
{
    // Works only for a book made with new, as CreateBook does; the pointer is dead after this
    // call.
    delete this;
}

bool Book::fail(std::string message)
{
    // Returns false so that a caller can record the message and leave in one statement.
    m_error = std::move(message);
    return false;
}

Sheet* Book::appendSheet(std::u16string name)
{
    // Does no checks on the name; addSheet makes them before it calls this.
    m_sheets.emplace_back(new Sheet(this, std::move(name)));
    return m_sheets.back().get();
}

Sheet* Book::addSheet(const char16_t* name)
{
    if (!name || !IsValidSheetName(name)) {
        fail("invalid sheet name");
        return nullptr;
    }
    for (const auto& sheet : m_sheets) {
        if (SameSheetName(sheet->name(), name)) {
            fail("a sheet with this name exists");
            return nullptr;
        }
    }
    m_error = "ok";
    return appendSheet(name);
}

Sheet* Book::getSheet(int index) const
{
    if (index < 0 || index >= sheetCount()) {
        return nullptr;
    }
    return m_sheets[index].get();
}

Font* Book::addFont(Font* initFont)
{
    auto font = std::unique_ptr<Font>(new Font(this));
    font->copyFrom(initFont ? *initFont : *m_fonts.front());
    m_fonts.push_back(std::move(font));
    return m_fonts.back().get();
}

Format* Book::addFormat(Format* initFormat)
{
    const Format& init = initFormat ? *initFormat : *defaultFormat();
    Font* font = init.font();
    // A format from another book brings a font owned by that book. It is copied here, so the new
    // format does not depend on the other book staying alive.
    if (font->owner() != this) {
        font = addFont(font);
    }
    auto format = std::unique_ptr<Format>(new Format(this, font));
    format->copyLayoutFrom(init);
    m_formats.push_back(std::move(format));
    return m_formats.back().get();
}

void Book::takeContentOf(Book& other)
{
    // The assignments destroy this book's previous sheets, fonts and formats, so pointers handed
    // out earlier are no longer valid.
    m_sheets = std::move(other.m_sheets);
    m_fonts = std::move(other.m_fonts);
    m_formats = std::move(other.m_formats);
    m_workbookPart = std::move(other.m_workbookPart);
    m_workbookRelsPart = std::move(other.m_workbookRelsPart);
    m_stylesPart = std::move(other.m_stylesPart);
    m_loadedFormats = std::move(other.m_loadedFormats);
    // The objects moved over still point to the other book, which load releases right afterwards,
    // so each back pointer must be set to this one.
    for (auto& sheet : m_sheets) {
        sheet->m_book = this;
    }
    for (auto& font : m_fonts) {
        font->m_owner = this;
    }
    for (auto& format : m_formats) {
        format->m_owner = this;
    }
}

bool Book::load(const char16_t* filename)
{
    if (!filename || !*filename) {
        return fail("no file name");
    }
    // Loading into a separate book keeps the present content whole if the file turns out to be
    // unreadable halfway.
    Book* staging = CreateBook();
    if (!staging) {
        return fail("out of memory");
    }
    std::string error;
    const bool loaded = XlsxLoader(*staging).load(ToSystemPath(filename), error);
    if (loaded) {
        takeContentOf(*staging);
        m_sourcePath = ToSystemPath(filename);
    }
    staging->release();
    if (!loaded) {
        return fail(error);
    }
    m_error = "ok";
    return true;
}

bool Book::save(const char16_t* filename, bool /*useTempFile*/)
{
    return writeFile(filename, [this](std::string& bytes, std::string& error) {
        return XlsxSaver(*this).write(bytes, error);
    });
}

bool Book::saveKeepingParts(const char16_t* filename)
{
    // Without an earlier successful load there is no source file whose parts could be kept, so
    // this becomes a plain save.
    if (m_sourcePath.empty()) {
        return save(filename);
    }
    return writeFile(filename, [this](std::string& bytes, std::string& error) {
        return XlsxUpdater(*this).write(bytes, error);
    });
}

bool Book::writeFile(const char16_t* filename, const std::function<bool(std::string&, std::string&)>& make)
{
    if (!filename || !*filename) {
        return fail("no file name");
    }
    const DWORD attributes = GetFileAttributes(filename);
    // The comparison with INVALID_FILE_ATTRIBUTES must come along with the bit test: that value
    // has all bits set and would make a file that does not exist yet look like a folder.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return fail("the target is a folder");
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return fail("the target file is read-only");
    }
    std::string bytes;
    std::string error;
    try {
        // The bytes are complete before the target is touched, so a failure here leaves an
        // existing file unchanged.
        if (!make(bytes, error)) {
            return fail(error);
        }
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    if (!ReplaceFileAtomically(filename, bytes.data(), bytes.size())) {
        return fail("cannot write the file");
    }
    m_error = "ok";
    return true;
}

} // namespace libxl

libxl::Book* xlCreateXMLBookW()
{
    return libxl::CreateBook();
}

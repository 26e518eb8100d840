/*
 * Pushes a zip part block by block through a namespace-aware expat parser and hands its events to
 * the derived class's onStart, onEnd and onText. The expat parser lives only during parse(), so
 * fail() may be called only from within those handlers. fail() records its message in m_failure,
 * which parse() checks once the reading ends.
 */
#include "external/libxl/XmlPartParser.h"

#include "external/libxl/ZipReader.h"

#include <expat.h>

#include <new>

namespace libxl {

namespace {

// Expat puts this between namespace URI and local name; XML 1.0 forbids the character, so it
// cannot occur in either.
constexpr char kSeparator = '\x01';

// "urn:a\x01row" gives "row"; a name without a namespace comes back whole. The view points into
// expat's memory, so handlers must copy what they keep.
std::string_view LocalName(const char* name)
{
    std::string_view full(name);
    const size_t cut = full.rfind(kSeparator);
    return cut == std::string_view::npos ? full : full.substr(cut + 1);
}

} // namespace

const char* XmlPartParser::attribute(Attributes attributes, std::string_view name)
{
    // Names and values alternate up to a null name.
    for (int i = 0; attributes[i]; i += 2) {
        if (LocalName(attributes[i]) == name) {
            return attributes[i + 1];
        }
    }
    return nullptr;
}

void XmlPartParser::fail(std::string message)
{
    // The first failure wins.
    if (m_failure.empty()) {
        m_failure = std::move(message);
    }
    XML_StopParser(static_cast<XML_Parser>(m_parser), XML_FALSE);
}

// Nothing may unwind through expat's C frames: a failure inside a handler stops the parse instead.
void XmlPartParser::startHandler(void* self, const char* name, const char** attributes)
{
    auto* parser = static_cast<XmlPartParser*>(self);
    try {
        parser->onStart(LocalName(name), attributes);
    } catch (const std::bad_alloc&) {
        parser->fail("out of memory");
    }
}

void XmlPartParser::endHandler(void* self, const char* name)
{
    auto* parser = static_cast<XmlPartParser*>(self);
    try {
        parser->onEnd(LocalName(name));
    } catch (const std::bad_alloc&) {
        parser->fail("out of memory");
    }
}

void XmlPartParser::textHandler(void* self, const char* text, int length)
{
    auto* parser = static_cast<XmlPartParser*>(self);
    try {
        parser->onText(std::string_view(text, size_t(length)));
    } catch (const std::bad_alloc&) {
        parser->fail("out of memory");
    }
}

bool XmlPartParser::parse(ZipReader& zip, const std::string& part, std::string& error)
{
    XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
    if (!parser) {
        error = "out of memory";
        return false;
    }
    m_parser = parser;
    m_failure.clear();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, startHandler, endHandler);
    XML_SetCharacterDataHandler(parser, textHandler);

    auto feed = [&](const char* data, size_t size) {
        return XML_Parse(parser, data, static_cast<int>(size), XML_FALSE) == XML_STATUS_OK;
    };
    bool ok = zip.read(part, feed, error);
    if (ok) {
        // The empty final call tells expat the input is complete; without it a part cut off
        // mid-element would pass.
        ok = XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_OK;
    }
    // A stopped parse also makes expat report an abort, so the handler's own message takes
    // precedence.
    if (!m_failure.empty()) {
        error = part + ": " + m_failure;
        ok = false;
    } else if (!ok && error.empty()) {
        error = part + ": " + XML_ErrorString(XML_GetErrorCode(parser)) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    m_parser = nullptr;
    return ok;
}

} // namespace libxl

/*
 * Turns the items of the shared string table into a list whose positions are the indexes that
 * cells refer to.
 */
#include "external/libxl/SharedStringsParser.h"

#include "external/libxl/XlText.h"

namespace libxl {

void SharedStringsParser::onStart(std::string_view name, Attributes)
{
    if (name == "si") {
        m_inItem = true;
        m_current.clear();
    } else if (name == "rPh") {
        ++m_phoneticDepth;
    } else if (name == "t" && m_inItem && m_phoneticDepth == 0) {
        m_inText = true;
    }
}

void SharedStringsParser::onEnd(std::string_view name)
{
    if (name == "si") {
        // An empty item is added too, or the indexes after it would shift. The joined UTF-8 is
        // converted once here, so a character or escape split between two onText calls stays
        // whole.
        m_strings.push_back(DecodeXmlEscapes(FromUtf8(m_current)));
        m_inItem = false;
    } else if (name == "rPh") {
        --m_phoneticDepth;
    } else if (name == "t") {
        m_inText = false;
    }
}

void SharedStringsParser::onText(std::string_view text)
{
    if (m_inText) {
        m_current.append(text);
    }
}

} // namespace libxl

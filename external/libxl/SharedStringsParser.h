#pragma once

#include "external/libxl/XmlPartParser.h"

#include <string>
#include <vector>

namespace libxl {

// Reads the shared string table; rich-text runs are joined, phonetic hints left out.
class SharedStringsParser : public XmlPartParser
{
public:
    std::vector<std::u16string>& strings() { return m_strings; }

protected:
    void onStart(std::string_view name, Attributes attributes) override;
    void onEnd(std::string_view name) override;
    void onText(std::string_view text) override;

private:
    std::vector<std::u16string> m_strings;
    std::string m_current;
    bool m_inItem = false;
    bool m_inText = false;
    int m_phoneticDepth = 0;
};

} // namespace libxl

#pragma once

#include "external/libxl/XmlPartParser.h"

#include <map>
#include <string>

namespace libxl {

// The folder of a package part ("xl/workbook.xml" -> "xl/"): its relationship targets are
// relative to it.
std::string PartFolder(const std::string& part);

// Reads a .rels part: relationship id -> target and type.
class RelationshipsParser : public XmlPartParser
{
public:
    struct Relationship
    {
        std::string target;
        std::string type;
    };

    const std::map<std::string, Relationship>& relationships() const { return m_relationships; }
    // The target of the first relationship whose type ends in typeSuffix, or empty.
    std::string targetOfType(std::string_view typeSuffix) const;

protected:
    void onStart(std::string_view name, Attributes attributes) override;
    void onEnd(std::string_view) override {}

private:
    std::map<std::string, Relationship> m_relationships;
};

} // namespace libxl

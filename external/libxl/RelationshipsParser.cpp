/*
 * Collects the relationships of a package part by id and finds a target by the end of its type.
 */
#include "external/libxl/RelationshipsParser.h"

namespace libxl {

std::string PartFolder(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

void RelationshipsParser::onStart(std::string_view name, Attributes attributes)
{
    if (name != "Relationship") {
        return;
    }
    const char* id = attribute(attributes, "Id");
    const char* target = attribute(attributes, "Target");
    const char* type = attribute(attributes, "Type");
    if (id && target) {
        // A repeated id replaces the earlier entry; a missing type is kept as empty text.
        m_relationships[id] = {target, type ? type : ""};
    }
}

std::string RelationshipsParser::targetOfType(std::string_view typeSuffix) const
{
    // The map is walked in text order of the ids, so rId10 comes before rId2, whatever their order
    // in the file.
    for (const auto& [id, relationship] : m_relationships) {
        const std::string& type = relationship.type;
        // The size test comes first because the subtraction would wrap round for a shorter type.
        if (type.size() >= typeSuffix.size() &&
            type.compare(type.size() - typeSuffix.size(), typeSuffix.size(), typeSuffix) == 0) {
            return relationship.target;
        }
    }
    return {};
}

} // namespace libxl

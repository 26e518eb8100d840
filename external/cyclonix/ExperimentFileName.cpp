/*
 * Decides whether an experiment name can serve as a file name, with a light check for use during
 * typing, a filter that drops or cuts what that check would refuse, and a full check that adds the
 * reserved names.
 */
#include "external/cyclonix/ExperimentFileName.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

bool IsBadCharacter(char16_t c)
{
    return c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F;
}

// Windows device names stay reserved with any extension ("nul.x.qstd" is still NUL there), and
// data files travel between computers.
bool IsDeviceName(const CString& name)
{
    std::string stem = name.ToUtf8();
    stem = stem.substr(0, stem.find('.'));
    // Spaces before the first dot are ignored as well, so "con .txt" still matches CON.
    while (!stem.empty() && stem.back() == ' ') {
        stem.pop_back();
    }
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") {
        return true;
    }
    // The exact length keeps longer names such as "COM10" usable, and "COM0" falls outside the
    // digit range.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

int CheckTypedExperimentName(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        if (IsBadCharacter(name[i])) {
            return EXPERIMENT_NAME_BAD_CHARACTER;
        }
    }
    // The limit counts UTF-8 bytes, not characters: at three bytes each, 66 characters fit and 67
    // do not.
    if (static_cast<int>(name.ToUtf8().size()) > kMaxExperimentNameBytes) {
        return EXPERIMENT_NAME_TOO_LONG;
    }
    return EXPERIMENT_NAME_USABLE;
}

CString UsableTypedExperimentName(const CString& name)
{
    CString kept;
    int bytes = 0;
    for (int i = 0; i < name.GetLength(); ++i) {
        if (IsBadCharacter(name[i])) {
            continue;
        }
        // A surrogate pair is one character: kept or cut whole.
        const bool pair = name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < name.GetLength();
        const CString character = name.Mid(i, pair ? 2 : 1);
        bytes += static_cast<int>(character.ToUtf8().size());
        // Stops at the first character that does not fit instead of trying shorter ones after it,
        // so the end is cut cleanly.
        if (bytes > kMaxExperimentNameBytes) {
            break;
        }
        kept += character;
        // Steps over the second half of the pair; the loop's own increment covers the first.
        i += pair ? 1 : 0;
    }
    return kept;
}

int CheckExperimentFileName(const CString& name)
{
    // The typed checks come first, so their result is reported ahead of a reserved name. An empty
    // name passes as usable.
    if (const int typed = CheckTypedExperimentName(name); typed != EXPERIMENT_NAME_USABLE) {
        return typed;
    }
    if (name == CString(u".") || name == CString(u"..") || IsDeviceName(name)) {
        return EXPERIMENT_NAME_RESERVED;
    }
    return EXPERIMENT_NAME_USABLE;
}

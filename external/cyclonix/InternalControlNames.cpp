/*
 * Keeps one process-wide list of names behind a mutex and tests target names against it. Reading
 * returns a copy and setting replaces the whole list, both under the lock, so callers never hold a
 * reference into the shared list.
 */
#include "external/cyclonix/InternalControlNames.h"

#include <mutex>

namespace {

std::mutex& NamesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<CString>& Names()
{
    static std::vector<CString> names{CString(u"IC"), CString(u"Internal Control"), CString(u"内标"),
                                      CString(u"内参")};
    return names;
}

CString Normalised(const CString& text)
{
    CString copy = text;
    copy.Trim();
    copy.MakeLower();
    return copy;
}

} // namespace

std::vector<CString> GetInternalControlNames()
{
    std::lock_guard lock(NamesMutex());
    return Names();
}

void SetInternalControlNames(const std::vector<CString>& names)
{
    std::lock_guard lock(NamesMutex());
    Names() = names;
}

int IsInternalControlName(const CString& target)
{
    const CString wanted = Normalised(target);
    // A blank target never matches, even when the list itself holds a blank name.
    if (wanted.IsEmpty()) {
        return 0;
    }
    std::lock_guard lock(NamesMutex());
    for (const CString& name : Names()) {
        if (Normalised(name) == wanted) {
            return 1;
        }
    }
    return 0;
}

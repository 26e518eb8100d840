/*
 * Makes the folder in the constructor and keeps its path, from which File() builds names and the
 * destructor cleans up.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real path.
    std::string pattern = (fs::temp_directory_path() / "amplora-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no temporary folder under " + fs::temp_directory_path().string());
    }
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    // Tests take rights away to provoke failures; give them back so everything can go.
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored)) {
            // A folder is visited before it is entered, so its rights are back when increment()
            // descends.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::File(const std::string& name) const
{
    return (m_path / name).string();
}

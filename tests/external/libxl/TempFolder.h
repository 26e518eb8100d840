/*
 * Creates a randomly named folder when the object is made and deletes it with its contents when
 * the object ends. Copying is barred, since two owners would delete the same folder.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>

// A private folder per test, removed afterwards, so parallel tests never share a path.
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device device;
        m_path = std::filesystem::temp_directory_path() /
                 ("amplora-libxl-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // A test may have removed write access, which would block the deletion. Errors go to ec
        // because a destructor must not throw.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path(const std::string& name) const { return m_path / name; }
    const std::filesystem::path& root() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::u16string U16(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    std::u16string out;
    for (char8_t c : utf8)
        out += static_cast<char16_t>(c); // test paths are ASCII
    return out;
}

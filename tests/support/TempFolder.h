#pragma once

// A fresh private folder under the system's temporary folder, removed with everything in it
// when the object goes. Tests run in parallel processes, so no two objects share a path.

#include <filesystem>
#include <string>

class TempFolder
{
public:
    // Throws std::runtime_error when no folder can be made, so the test fails where it starts.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of an entry of the folder, as text.
    std::string File(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

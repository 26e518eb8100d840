#pragma once

// Points the program folder at a fresh private folder for the life of the object, so what a
// test reads and writes "in the program folder" never touches the build's program folder.

#include "platform/CString.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

class ProgramFolderScope
{
public:
    ProgramFolderScope();
    ~ProgramFolderScope();
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

    const std::filesystem::path& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    // The folder as the program sees it, with its trailing separator.
    CString Folder() const;

private:
    TempFolder m_folder;
};

/*
 * Redirects the program folder to this object's own folder while it lives; the trailing slash lets
 * names be appended.
 */
#include "tests/support/ProgramFolderScope.h"

#include "platform/FileSystem.h"

ProgramFolderScope::ProgramFolderScope()
{
    SetProgramFolderForTesting(Folder());
}

ProgramFolderScope::~ProgramFolderScope()
{
    SetProgramFolderForTesting(CString());
}

CString ProgramFolderScope::Folder() const
{
    return CString::FromUtf8(m_folder.Path().string() + "/");
}

/*
 * Expands a wildcard pattern once, then steps through the stored result. FindFile fills m_paths
 * and m_root but makes no entry current, so FindNextFile has to run before the name, size and type
 * queries have an entry to describe.
 */
#include "platform/CFileFind.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <glob.h>
#include <sys/stat.h>

BOOL CFileFind::FindFile(LPCTSTR pattern)
{
    Close();
    CString path = ToProgramPath(pattern && *pattern ? pattern : u"*");
    // Without this, "Data2/" would leave an empty name after its last slash. A lone "/" is kept.
    while (path.GetLength() > 1 && path.Right(1) == u"/") {
        path = path.Left(path.GetLength() - 1);
    }
    m_root = path.Left(path.ReverseFind(u'/') + 1);
    glob_t matches{};
    // GLOB_PERIOD lets wildcards match names with a leading dot, which is why IsDots is useful.
    // Ordering is left to the sort below.
    if (glob(WildcardPattern(path.ToUtf8()).c_str(), GLOB_NOSORT | GLOB_PERIOD, nullptr, &matches) == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
            m_paths.push_back(CString::FromUtf8(matches.gl_pathv[i]));
        }
    }
    globfree(&matches);
    std::sort(m_paths.begin(), m_paths.end());
    return !m_paths.empty();
}

BOOL CFileFind::FindNextFile()
{
    if (m_next >= m_paths.size()) {
        return FALSE;
    }
    // With two matches the calls return TRUE, then FALSE, yet both make an entry current; a third
    // call changes nothing.
    m_current = m_paths[m_next++];
    return m_next < m_paths.size();
}

void CFileFind::Close()
{
    m_paths.clear();
    m_next = 0;
    m_current.Empty();
    m_root.Empty();
}

CString CFileFind::GetFileName() const
{
    return m_current.Mid(m_current.ReverseFind(u'/') + 1);
}

CString CFileFind::GetFilePath() const
{
    return m_current;
}

CString CFileFind::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    // A dot at index 0 starts no extension: ".profile" stays whole, while "a.b.qstp" gives "a.b".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFileFind::IsDirectory() const
{
    return !m_current.IsEmpty() && PathIsDirectory(m_current);
}

BOOL CFileFind::IsDots() const
{
    const CString name = GetFileName();
    return name == u"." || name == u"..";
}

BOOL CFileFind::IsReadOnly() const
{
    const DWORD attributes = GetFileAttributes(m_current);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

ULONGLONG CFileFind::GetLength() const
{
    struct stat info
    {
    };
    return stat(m_current.ToUtf8().c_str(), &info) == 0 ? static_cast<ULONGLONG>(info.st_size) : 0;
}

#pragma once

// Walks the entries matching a pattern ("Template\*.qstp", "Data2\*"), in name order.
// FindFile then FindNextFile until it returns FALSE; the last entry is current after it.

#include "platform/CString.h"

#include <vector>

class CFileFind
{
public:
    BOOL FindFile(LPCTSTR pattern = u"*");
    // TRUE while more entries follow the one it makes current.
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_root; }
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    ULONGLONG GetLength() const;

private:
    std::vector<CString> m_paths;
    std::size_t m_next = 0;
    CString m_current;
    CString m_root;
};

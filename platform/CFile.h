#pragma once

// Binary file in the class shape the program uses. Paths follow platform/FileSystem.h (program
// folder relative, '\' allowed). Failures return FALSE / 0 instead of throwing; Write reports
// whether everything was written. shareExclusive takes an advisory lock that other CFile opens
// with shareExclusive in any of our processes respect; the other share modes lock nothing.
// For files the program rewrites, write through CAtomicFile instead.

#include "platform/CFileException.h"
#include "platform/CString.h"

class CFile
{
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT
    {
        begin = 0,
        current = 1,
        end = 2
    };

    CFile() = default;
    CFile(LPCTSTR path, UINT flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCTSTR path, UINT flags, CFileException* error = nullptr);
    virtual void Close();
    // Closes without reporting anything.
    void Abort() { Close(); }
    BOOL IsOpen() const { return m_fd >= 0; }

    UINT Read(void* buffer, UINT count);
    BOOL Write(const void* buffer, UINT count);
    BOOL Flush();
    // Returns the new position, or (ULONGLONG)-1 on failure.
    ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    ULONGLONG GetPosition() const;
    ULONGLONG GetLength() const;
    BOOL SetLength(ULONGLONG length);

    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;
    CString GetFileTitle() const;

private:
    int m_fd = -1;
    CString m_path;
};

#pragma once

// The error record a failed CFile::Open fills: a cause, the OS error number, the file name.

#include "platform/CString.h"

class CFileException
{
public:
    enum Cause
    {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    void Set(int osError, const CString& fileName);
    // Readable message with the OS error, e.g. for a message box; FALSE when nothing failed.
    BOOL GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;
    CString GetErrorMessage() const;

    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;
};

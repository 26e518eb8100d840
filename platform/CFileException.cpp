/*
 * Maps errno values to cause codes and builds readable text for them. Set overwrites all three
 * fields, so an earlier failure leaves no trace. Both GetErrorMessage forms only read those
 * fields, and the buffer form copies out what the string form builds.
 */
#include "platform/CFileException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

void CFileException::Set(int osError, const CString& fileName)
{
    m_lOsError = osError;
    m_strFileName = fileName;
    switch (osError) {
    case 0:
        m_cause = none;
        break;
    case ENOENT:
        m_cause = fileNotFound;
        break;
    case ENOTDIR:
    case ENAMETOOLONG:
        m_cause = badPath;
        break;
    case EMFILE:
    case ENFILE:
        m_cause = tooManyOpenFiles;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        m_cause = accessDenied;
        break;
    case EWOULDBLOCK:
        m_cause = sharingViolation;
        break;
    case ENOSPC:
        m_cause = diskFull;
        break;
    case EIO:
        m_cause = hardIO;
        break;
    default:
        m_cause = genericException;
        break;
    }
}

CString CFileException::GetErrorMessage() const
{
    if (m_cause == none) {
        return CString();
    }
    char buffer[256] = {};
    // This form of strerror_r returns the address of the text, which need not be buffer, so the
    // returned pointer is the one to read.
    const char* reason = strerror_r(static_cast<int>(m_lOsError), buffer, sizeof buffer);
    return m_strFileName + u": " + CString::FromUtf8(reason);
}

BOOL CFileException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext) {
        *helpContext = 0;
    }
    if (!buffer || maxLength == 0) {
        return FALSE;
    }
    const CString message = GetErrorMessage();
    // One unit is kept for the terminator: with maxLength 8, a 20-unit message is cut to 7 and the
    // zero goes to index 7.
    const UINT length = std::min<UINT>(static_cast<UINT>(message.GetLength()), maxLength - 1);
    std::copy_n(message.GetString(), length, buffer);
    buffer[length] = 0;
    return m_cause != none;
}

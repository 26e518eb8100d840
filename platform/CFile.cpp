/*
 * Puts a file class over one POSIX descriptor, where -1 in m_fd means closed. Open turns the flag
 * bits into open(2) flags, and the other methods work on the descriptor it leaves behind. Reading
 * and writing share the kernel's file position, which Seek moves. On a closed file the calls
 * return FALSE, 0 or, for Seek, (ULONGLONG)-1.
 */
#include "platform/CFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The result of Open is dropped here, so callers have to ask IsOpen.
CFile::CFile(LPCTSTR path, UINT flags)
{
    Open(path, flags);
}

CFile::~CFile()
{
    Close();
}

BOOL CFile::Open(LPCTSTR path, UINT flags, CFileException* error)
{
    // An object can be opened again: the old descriptor goes first, so after a failed Open the
    // object is closed.
    Close();
    int openFlags = O_CLOEXEC;
    if (flags & modeReadWrite) {
        openFlags |= O_RDWR;
    } else if (flags & modeWrite) {
        openFlags |= O_WRONLY;
    } else {
        openFlags |= O_RDONLY;
    }
    if (flags & modeCreate) {
        openFlags |= O_CREAT;
        if (!(flags & modeNoTruncate)) {
            openFlags |= O_TRUNC;
        }
    }
    const CString programPath = ToProgramPath(path);
    int fd = ::open(programPath.ToUtf8().c_str(), openFlags, 0666);
    // The share mode is a field of several bits, so it is compared whole: shareDenyRead (0x30)
    // also contains the 0x10 bit of shareExclusive. LOCK_NB makes a file locked elsewhere fail at
    // once instead of waiting.
    if (fd >= 0 && (flags & 0x70) == shareExclusive && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, and the error reported below must be the one from the lock.
        const int lockError = errno;
        ::close(fd);
        fd = -1;
        errno = lockError;
    }
    if (fd < 0) {
        const int openError = errno;
        if (error) {
            error->Set(openError, programPath);
        }
        SetLastError(openError == ENOENT
                         ? ERROR_FILE_NOT_FOUND
                         : (openError == EACCES ? ERROR_ACCESS_DENIED : static_cast<DWORD>(openError)));
        return FALSE;
    }
    m_fd = fd;
    m_path = programPath;
    if (error) {
        error->Set(0, programPath);
    }
    return TRUE;
}

void CFile::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0 || !buffer) {
        return 0;
    }
    auto* bytes = static_cast<char*>(buffer);
    UINT done = 0;
    // read may deliver less than asked, so it is repeated until the buffer is full. A result below
    // count means end of file or an error.
    while (done < count) {
        const ssize_t got = ::read(m_fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<UINT>(got);
    }
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0 || (!buffer && count > 0)) {
        return FALSE;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        // A partial write continues at the first unwritten byte. After a failure, the bytes
        // already written stay in the file.
        const ssize_t wrote = ::write(m_fd, bytes + done, count - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return FALSE;
        }
        done += static_cast<UINT>(wrote);
    }
    return TRUE;
}

BOOL CFile::Flush()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0) {
        return static_cast<ULONGLONG>(-1);
    }
    const int whence = from == end ? SEEK_END : from == current ? SEEK_CUR : SEEK_SET;
    const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    return position < 0 ? static_cast<ULONGLONG>(-1) : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_fd < 0) {
        return 0;
    }
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const
{
    struct stat info
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        return 0;
    }
    return static_cast<ULONGLONG>(info.st_size);
}

BOOL CFile::SetLength(ULONGLONG length)
{
    return m_fd >= 0 && ::ftruncate(m_fd, static_cast<off_t>(length)) == 0;
}

CString CFile::GetFileName() const
{
    return m_path.Mid(m_path.ReverseFind(u'/') + 1);
}

CString CFile::GetFileTitle() const
{
    const CString name = GetFileName();
    // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // gives "a.tar".
    const int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

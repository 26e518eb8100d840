/*
 * Guards a name with an flock on a file, and offers the same guard as a mutex handle.
 * CInstanceLock derives the path once in its constructor; Acquire opens and locks the file, and
 * the open descriptor in m_fd is the proof of holding it. CreateMutex wraps such a lock in a
 * reference-counted object, whose destruction drops the lock.
 */
#include "platform/CInstanceLock.h"

#include "platform/CKernelObject.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only characters that are safe in a file name; the name may come from anywhere.
CString fileNameFor(const CString& name)
{
    CString safe;
    for (int i = 0; i < name.GetLength(); ++i) {
        const char16_t c = name[i];
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'_' || c == u'-' || c == u'.';
        safe += plain ? c : u'_';
    }
    // An empty name or a leading dot gets an underscore, so ".x" becomes "_.x.lock" and is not
    // hidden.
    if (safe.IsEmpty() || safe[0] == u'.') {
        safe.Insert(0, u'_');
    }
    return safe + u".lock";
}

// Wait ignores its time-out and only reports whether Acquire succeeded; it does not try again.
class CInstanceMutex : public CKernelObject
{
public:
    explicit CInstanceMutex(const CString& name) : m_lock(name) {}
    BOOL Acquire() { return m_lock.Acquire(); }
    DWORD Wait(DWORD) override { return m_lock.IsHeld() ? WAIT_OBJECT_0 : WAIT_TIMEOUT; }

private:
    CInstanceLock m_lock;
};

} // namespace

CInstanceLock::CInstanceLock(const CString& name, const CString& folder)
{
    CString base = folder.IsEmpty() ? DefaultFolder() : folder;
    if (base.Right(1) != u"/") {
        base += u'/';
    }
    m_path = base + fileNameFor(name);
}

CInstanceLock::~CInstanceLock()
{
    Release();
}

BOOL CInstanceLock::Acquire()
{
    // An flock belongs to the open file, so a second open here would conflict with this object's
    // own lock.
    if (m_fd >= 0) {
        return TRUE;
    }
    // O_CLOEXEC stops a program started from here from inheriting the descriptor and keeping the
    // lock alive; O_NOFOLLOW refuses a symbolic link as the lock file.
    const int fd = ::open(m_path.ToUtf8().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    m_fd = fd;
    // Clears an older ERROR_ALREADY_EXISTS, which CreateMutex callers would take for a second
    // instance.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

void CInstanceLock::Release()
{
    if (m_fd >= 0) {
        ::close(m_fd); // closing drops the lock; the file stays for the next start
    }
    m_fd = -1;
}

CString CInstanceLock::DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        return CString::FromUtf8(runtime);
    }
    // A folder of our own under /tmp, so another user cannot hold our lock file.
    const std::string folder = "/tmp/amplora-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat info
    {
    };
    // The folder may already exist, so the mkdir result is not used. lstat does not follow links,
    // so only a real directory owned by this user is accepted; otherwise HOME or the current
    // folder serves.
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
        return CString::FromUtf8(folder);
    }
    const char* home = std::getenv("HOME");
    return CString::FromUtf8(home && *home ? home : ".");
}

HANDLE CreateMutex(void*, BOOL, LPCTSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* mutex = new CInstanceMutex(name);
    // A name held elsewhere still yields a handle, with the error left set. Null comes back for an
    // empty name or when the lock file cannot be opened.
    if (!mutex->Acquire() && GetLastError() != ERROR_ALREADY_EXISTS) {
        mutex->Release();
        return nullptr;
    }
    return mutex->AsHandle();
}

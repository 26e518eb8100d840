/*
 * Open creates a uniquely named file beside the target, Write appends to it, and Commit flushes,
 * closes and renames it over the target. Two members carry the state between these calls: m_fd is
 * zero or more while a rewrite is in progress, and a non-empty m_temporary names a file that Abort
 * still has to delete. RemoveStaleTemporaries recognises leftovers by the name pattern that Open
 * uses.
 */
#include "platform/CAtomicFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kTemporaryTailLength = 6; // mkostemp's XXXXXX

// Makes the rename itself durable.
void syncFolder(const std::string& file)
{
    // A bare file name has no parent path, so the current folder is synced. A failure here is not
    // reported, as the rename has already taken effect.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CAtomicFile::~CAtomicFile()
{
    Abort();
}

BOOL CAtomicFile::Open(LPCTSTR path)
{
    // Drops a rewrite still in progress, so that its descriptor and temporary file do not leak.
    Abort();
    m_target = ToSystemPath(path);
    m_temporary = m_target + kTemporaryMark + std::string(kTemporaryTailLength, 'X');
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        // Clearing the name keeps a later Abort from unlinking a file that was not created.
        m_temporary.clear();
        return FALSE;
    }
    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat info
    {
    };
    // mkostemp creates the file as 0600, and the rename would carry that over to the target.
    const mode_t mode = ::stat(m_target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
    ::fchmod(m_fd, mode);
    m_failed = false;
    return TRUE;
}

BOOL CAtomicFile::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_failed) {
        return FALSE;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // write may take fewer bytes than asked, so the loop goes on from done.
        const ssize_t wrote = ::write(m_fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            m_failed = true;
            return FALSE;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return TRUE;
}

BOOL CAtomicFile::Commit()
{
    if (m_fd < 0) {
        return FALSE;
    }
    // The data must be on disk before the rename, or a power loss could leave the target's name on
    // incomplete content. After a failed write the flush is skipped, but the descriptor is still
    // closed.
    const bool flushed = !m_failed && ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!flushed || !closed || ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return FALSE;
    }
    // The rename used up the temporary name, so there is nothing left for the destructor to
    // remove.
    m_temporary.clear();
    syncFolder(m_target);
    return TRUE;
}

void CAtomicFile::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
    m_temporary.clear();
}

BOOL ReplaceFileAtomically(LPCTSTR path, const void* data, std::size_t size)
{
    CAtomicFile file;
    // When a step fails the later ones are skipped, and the destructor of file cleans up.
    return file.Open(path) && file.Write(data, size) && file.Commit();
}

namespace {

// "<target>.tmp-" and six letters or digits, as Open names them.
bool IsOurTemporaryName(const std::string& name)
{
    // In "a.txt.tmp-Ab12Cd" the mark is at 5 and the length is 5 + 5 + 6 = 16. The sizeof counts
    // the closing null, hence the - 1. A mark at 0 would leave no target name.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0 ||
        name.size() != mark + sizeof(kTemporaryMark) - 1 + kTemporaryTailLength) {
        return false;
    }
    for (std::size_t i = mark + sizeof(kTemporaryMark) - 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

} // namespace

int RemoveStaleTemporaries(LPCTSTR folder)
{
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ToSystemPath(folder), error)) {
        if (entry.is_regular_file(error) && IsOurTemporaryName(entry.path().filename().string()) &&
            std::filesystem::remove(entry.path(), error)) {
            ++removed;
        }
    }
    return removed;
}

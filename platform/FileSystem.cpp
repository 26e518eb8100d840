/*
 * Carries out Windows-style file calls with POSIX and std::filesystem. Paths go through
 * ToSystemPath, which relies on ToProgramPath to fix separators and put the program folder in
 * front of relative ones. Calls that report a reason for failure go through fail, which translates
 * errno into the last error and returns FALSE. The program folder comes from the running
 * executable unless a test override, guarded by a mutex, is set.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <filesystem>
#include <glob.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::mutex programFolderMutex;
CString programFolderOverride;

CString withTrailingSlash(CString folder)
{
    folder.Replace(u'\\', u'/');
    // An empty folder becomes "/", so callers for whom empty means "none" must test for that
    // first.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') {
        folder += u'/';
    }
    return folder;
}

std::string executablePath()
{
    // On Linux this link leads to the running executable, whatever the working directory is.
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

void setErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return SetLastError(ERROR_FILE_NOT_FOUND);
    case ENOTDIR:
        return SetLastError(ERROR_PATH_NOT_FOUND);
    case EEXIST:
        return SetLastError(ERROR_ALREADY_EXISTS);
    case EACCES:
    case EPERM:
    case EROFS:
        return SetLastError(ERROR_ACCESS_DENIED);
    default:
        // Other errno values are passed on with their own numbers.
        return SetLastError(static_cast<DWORD>(error));
    }
}

BOOL fail(int error)
{
    setErrorFromErrno(error);
    return FALSE;
}

} // namespace

CString GetProgramFolder()
{
    {
        std::lock_guard<std::mutex> guard(programFolderMutex);
        // The override is checked on each call, so it also takes effect after the real folder has
        // been cached below.
        if (!programFolderOverride.IsEmpty()) {
            return programFolderOverride;
        }
    }
    // Worked out once, on the first call that finds no override.
    static const CString folder =
        withTrailingSlash(CString::FromUtf8(fs::path(executablePath()).parent_path().string()));
    return folder;
}

void SetProgramFolderForTesting(const CString& folder)
{
    std::lock_guard<std::mutex> guard(programFolderMutex);
    // Empty must stay empty here, since adding a slash would turn "no override" into the root
    // folder.
    programFolderOverride = folder.IsEmpty() ? CString() : withTrailingSlash(folder);
}

DWORD GetModuleFileName(HMODULE, LPTSTR buffer, DWORD size)
{
    if (!buffer || size == 0) {
        return 0;
    }
    const CString path =
        GetProgramFolder() + CString::FromUtf8(fs::path(executablePath()).filename().string());
    // A path that does not fit is cut to size - 1 units, leaving room for the terminator, which
    // the returned length does not count.
    const DWORD length = std::min<DWORD>(static_cast<DWORD>(path.GetLength()), size - 1);
    std::char_traits<char16_t>::copy(buffer, path.GetString(), length);
    buffer[length] = 0;
    return length;
}

CString ToProgramPath(LPCTSTR path)
{
    CString result(path);
    result.Replace(u'\\', u'/');
    // An empty path stays empty instead of turning into the program folder.
    if (result.IsEmpty() || result[0] == u'/') {
        return result;
    }
    // Leading "./" parts are dropped before joining: with the folder /opt/app/, ".\BkPic\x.png"
    // becomes /opt/app/BkPic/x.png.
    while (result.Left(2) == u"./") {
        result = result.Mid(2);
    }
    return GetProgramFolder() + result;
}

std::string ToSystemPath(LPCTSTR path)
{
    return ToProgramPath(path).ToUtf8();
}

std::string WildcardPattern(const std::string& systemPath)
{
    std::string pattern;
    for (char ch : systemPath) {
        // A backslash makes glob take the next character literally, so "a[1]*.txt" becomes
        // "a\[1\]*.txt" and only the star stays a wildcard.
        if (ch == '[' || ch == ']' || ch == '\\') {
            pattern += '\\';
        }
        pattern += ch;
    }
    return pattern;
}

CString JoinPath(const CString& folder, const CString& name)
{
    if (folder.IsEmpty()) {
        return name;
    }
    const char16_t last = folder[folder.GetLength() - 1];
    return last == u'/' || last == u'\\' ? folder + name : folder + kPathSeparator + name;
}

CString MakeFileNameSafe(const CString& text)
{
    CString safe = text;
    // Replaces unit by unit, so the length stays the same: "a/b:c" becomes "a_b_c".
    for (int i = 0; i < safe.GetLength(); ++i) {
        const char16_t ch = safe[i];
        if (ch < 0x20 || ch == 0x7F ||
            std::u16string_view(u"/\\:*?\"<>|").find(ch) != std::u16string_view::npos) {
            safe.SetAt(i, u'_');
        }
    }
    return safe;
}

BOOL FileExists(LPCTSTR pattern)
{
    std::string path = ToSystemPath(pattern);
    // With a trailing slash the system would accept only folders, so it is removed to let plain
    // files match too; a lone "/" is kept.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path.find_first_of("*?") == std::string::npos) {
        struct stat info
        {
        };
        return stat(path.c_str(), &info) == 0;
    }
    glob_t matches{};
    // By glob's default rules a wildcard does not match a leading dot, so hidden names are found
    // only when the pattern spells out the dot.
    const int result = glob(WildcardPattern(path).c_str(), GLOB_NOSORT, nullptr, &matches);
    const bool found = result == 0 && matches.gl_pathc > 0;
    globfree(&matches);
    return found;
}

BOOL PathFileExists(LPCTSTR path)
{
    struct stat info
    {
    };
    // Unlike FileExists, this takes '*' and '?' literally and keeps a trailing slash.
    return stat(ToSystemPath(path).c_str(), &info) == 0;
}

BOOL PathIsDirectory(LPCTSTR path)
{
    struct stat info
    {
    };
    return stat(ToSystemPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

BOOL CreateDirectory(LPCTSTR path, void*)
{
    // The process umask takes its bits away from these permissions.
    if (mkdir(ToSystemPath(path).c_str(), 0777) != 0) {
        return fail(errno);
    }
    return TRUE;
}

BOOL CreateFolderTree(LPCTSTR path)
{
    std::error_code error;
    const fs::path folder = ToSystemPath(path);
    fs::create_directories(folder, error);
    // The outcome is judged by whether the folder is there, not by what create_directories
    // reported. This check also overwrites the error; if it leaves none, as when a plain file has
    // the name, ENOTDIR is reported.
    if (fs::is_directory(folder, error)) {
        return TRUE;
    }
    return fail(error ? error.value() : ENOTDIR);
}

BOOL RemoveDirectory(LPCTSTR path)
{
    // Only an empty folder can be removed this way.
    if (rmdir(ToSystemPath(path).c_str()) != 0) {
        return fail(errno);
    }
    return TRUE;
}

BOOL DeleteFile(LPCTSTR path)
{
    if (unlink(ToSystemPath(path).c_str()) != 0) {
        return fail(errno);
    }
    return TRUE;
}

BOOL CopyFile(LPCTSTR source, LPCTSTR target, BOOL failIfExists)
{
    std::error_code error;
    const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    if (!fs::copy_file(ToSystemPath(source), ToSystemPath(target), options, error)) {
        // A refused copy without an error code is reported as an existing target.
        return fail(error ? error.value() : EEXIST);
    }
    return TRUE;
}

BOOL MoveFile(LPCTSTR source, LPCTSTR target)
{
    // A rename cannot cross file systems; that failure reaches the caller as its plain errno
    // value.
    if (rename(ToSystemPath(source).c_str(), ToSystemPath(target).c_str()) != 0) {
        return fail(errno);
    }
    return TRUE;
}

BOOL MoveAsideAsUnreadable(LPCTSTR path)
{
    constexpr int kMostKept = 1000;
    const std::string from = ToSystemPath(path);
    std::error_code error;
    if (!std::filesystem::exists(from, error)) {
        return FALSE;
    }
    // Tries 1 to 999: if x.ini.unreadable-1 is taken, the file becomes x.ini.unreadable-2. With
    // all of them taken it stays where it is.
    for (int n = 1; n < kMostKept; ++n) {
        const std::string to = from + ".unreadable-" + std::to_string(n);
        if (!std::filesystem::exists(to, error)) {
            std::filesystem::rename(from, to, error);
            // A failed rename ends the attempt; later numbers are not tried.
            return error ? FALSE : TRUE;
        }
    }
    return FALSE;
}

DWORD GetFileAttributes(LPCTSTR path)
{
    struct stat info
    {
    };
    if (stat(ToSystemPath(path).c_str(), &info) != 0) {
        setErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    // NORMAL is returned only when no other attribute applies: a file with mode 0644 gives NORMAL,
    // one with 0444 gives READONLY.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributes(LPCTSTR path, DWORD attributes)
{
    const std::string systemPath = ToSystemPath(path);
    struct stat info
    {
    };
    if (stat(systemPath.c_str(), &info) != 0) {
        return fail(errno);
    }
    // Keeps the permission and special bits and drops the file type, which chmod does not take.
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        mode |= S_IWUSR;
    }
    if (chmod(systemPath.c_str(), mode) != 0) {
        return fail(errno);
    }
    return TRUE;
}

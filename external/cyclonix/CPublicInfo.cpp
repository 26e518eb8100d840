/*
 * Keeps the program folder, the logged-in user and the paths built from them in one shared object,
 * created on the first GetInstance and destroyed by CleanUp. Initialize stores the folder and user
 * name, creates the user's folders and loads the report templates; the getters then build their
 * paths afresh from those strings. A user name passes through MakeSafeFolderName before it becomes
 * part of a path. One mutex guards the instance pointer and another, recursive one guards the
 * strings, because locked methods here call each other.
 */
#include "external/cyclonix/CPublicInfo.h"

#include "platform/CFileDialog.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

CPublicInfo* g_pPublicInfo = nullptr;
std::mutex g_instanceMutex;

constexpr std::size_t kMaxFolderNameBytes = 200;
constexpr std::size_t kKeptBytesOfLongName = 180;

CString WithTrailingSlash(CString folder)
{
    if (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) != u'/') {
        folder += u'/';
    }
    return folder;
}

// create_directories returns false for a folder that already exists, so success is judged by
// whether a directory is there afterwards.
bool CreateFolder(const CString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.ToUtf8()), error);
    return std::filesystem::is_directory(std::filesystem::path(folder.ToUtf8()), error);
}

// Bytes from 0x80 up pass unchanged, which keeps multi-byte UTF-8 characters whole. A dot is
// escaped only in first place, so ".." becomes "%2E." and cannot name the parent folder.
bool NeedsEscape(unsigned char byte, bool first)
{
    static const std::string unsafe = "/\\:*?\"<>|%~";
    return byte < 0x20 || byte == 0x7F || unsafe.find(static_cast<char>(byte)) != std::string::npos ||
           (first && byte == '.');
}

std::string Hex64(std::uint64_t value)
{
    // Sixteen hex digits and the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The result becomes part of folder names on disk, so a change here would send users with long
// names to a different folder.
std::uint64_t Fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

// The dialog callback looks the instance up again at each call instead of capturing the pointer,
// which would dangle after CleanUp. It takes g_instanceMutex, which is not recursive, so it must
// not run while this function holds the lock.
CPublicInfo* CPublicInfo::GetInstance()
{
    std::lock_guard lock(g_instanceMutex);
    if (g_pPublicInfo == nullptr) {
        g_pPublicInfo = new CPublicInfo;
        // A file dialog whose caller names no folder opens in the logged-in user's data folder,
        // not in the program's.
        CFileDialog::SetDefaultFolderSource([] { return CPublicInfo::GetInstance()->GetUserDataSavePath(); });
    }
    return g_pPublicInfo;
}

// Pointers from earlier GetInstance calls are invalid afterwards. A later GetInstance builds a new
// object that needs Initialize again.
void CPublicInfo::CleanUp()
{
    std::lock_guard lock(g_instanceMutex);
    delete g_pPublicInfo;
    g_pPublicInfo = nullptr;
}

CString CPublicInfo::MakeSafeFolderName(const CString& name)
{
    const std::string utf8 = name.ToUtf8();
    if (utf8.empty()) {
        // No other name gives a lone "%", since a percent sign in a name becomes "%25".
        return CString(u"%");
    }
    std::string safe;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (NeedsEscape(byte, i == 0)) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            safe += escaped;
        } else {
            safe += static_cast<char>(byte);
        }
    }
    // A shortened name has at most 180 + 1 + 16 = 197 bytes, within the limit. Its "~" marks it as
    // shortened, because a "~" in the name itself is written "%7E".
    if (safe.size() > kMaxFolderNameBytes) {
        // Keep a readable start, cut before an escape or a UTF-8 continuation byte,
        // and let a hash of the whole name keep long names apart.
        std::size_t cut = kKeptBytesOfLongName;
        // With "%2F" at bytes 178 to 180, the cut moves from 180 to 178 and drops the whole
        // escape.
        while (cut > 0 && ((static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80 || safe[cut - 1] == '%' ||
                           (cut > 1 && safe[cut - 2] == '%'))) {
            --cut;
        }
        safe = safe.substr(0, cut) + "~" + Hex64(Fnv1a(utf8));
    }
    return CString::FromUtf8(safe);
}

int CPublicInfo::Initialize(const CString& folder, const CString& userName)
{
    std::lock_guard lock(m_mutex);
    if (folder.IsEmpty()) {
        return PI_NO_FOLDER;
    }
    m_strStartupPath = WithTrailingSlash(folder);
    m_strUserName = userName;
    // Drops a folder chosen for the previous user, so the default below the new user's path
    // applies again.
    m_strDataSavePath.Empty();

    // GetUserDataSavePath locks m_mutex a second time on this thread, which the recursive mutex
    // allows.
    if (!CreateFolder(UserPathLocked()) || !CreateFolder(GetUserDataSavePath())) {
        return PI_CREATE_FAILED;
    }
    m_reportTemplateData.SetDefaultFilePath(GetReportTemplateFilePath());
    // A user without a template file yet starts with none; an unreadable one is
    // kept aside rather than overwritten by the next save.
    const CString templates = GetReportTemplateFilePath();
    if (!m_reportTemplateData.OpenFile(templates)) {
        CReportTemplateData empty;
        m_reportTemplateData.CopyFrom(&empty);
        MoveAsideAsUnreadable(templates);
    }
    m_reportTemplateData.m_bModified = 0;
    return PI_OK;
}

bool CPublicInfo::IsInitialized() const
{
    std::lock_guard lock(m_mutex);
    return !m_strStartupPath.IsEmpty();
}

CString CPublicInfo::GetStartupPath() const
{
    std::lock_guard lock(m_mutex);
    return StartupPathLocked();
}

CString CPublicInfo::StartupPathLocked() const
{
    // Before Initialize (a start-up that ended early) the executable's folder stands in.
    return m_strStartupPath.IsEmpty() ? WithTrailingSlash(GetProgramFolder()) : m_strStartupPath;
}

// The caller holds m_mutex. An empty result means there is no user folder yet; otherwise folder
// "/opt/app" and user "a/b" give "/opt/app/User/a%2Fb/".
CString CPublicInfo::UserPathLocked() const
{
    if (m_strStartupPath.IsEmpty()) {
        return CString();
    }
    return m_strStartupPath + u"User/" + MakeSafeFolderName(m_strUserName) + u"/";
}

// Creates the folder on each call, so one deleted meanwhile comes back; the path is returned even
// if that fails.
CString CPublicInfo::GetUserPath() const
{
    std::lock_guard lock(m_mutex);
    const CString path = UserPathLocked();
    if (!path.IsEmpty()) {
        CreateFolder(path);
    }
    return path;
}

CString CPublicInfo::GetUserDataSavePath() const
{
    std::lock_guard lock(m_mutex);
    if (!m_strDataSavePath.IsEmpty()) {
        return m_strDataSavePath;
    }
    const CString userPath = UserPathLocked();
    if (userPath.IsEmpty()) {
        return CString();
    }
    const CString path = userPath + u"Data/";
    CreateFolder(path);
    return path;
}

// An empty folder stays empty and brings back the default Data/ folder.
void CPublicInfo::SetUserDataSavePath(const CString& folder)
{
    std::lock_guard lock(m_mutex);
    m_strDataSavePath = WithTrailingSlash(folder);
}

CString CPublicInfo::GetUserNameW() const
{
    std::lock_guard lock(m_mutex);
    return m_strUserName;
}

CString CPublicInfo::GetIniFilePath(int type, int inUserFolder) const
{
    std::lock_guard lock(m_mutex);
    const char16_t* file = nullptr;
    switch (type) {
    case INI_INSTRUMENT:
        file = u"InstrumentPara.ini";
        break;
    case INI_ALGORITHM:
        file = u"AlgorithmPara.ini";
        break;
    default:
        return CString();
    }
    const CString userPath = UserPathLocked();
    if (inUserFolder != 0 && !userPath.IsEmpty()) {
        return userPath + file;
    }
    return StartupPathLocked() + u"System/" + file;
}

CString CPublicInfo::GetReportTemplateFilePath() const
{
    std::lock_guard lock(m_mutex);
    const CString userPath = UserPathLocked();
    return userPath.IsEmpty() ? CString() : userPath + u"ReportTemplates.qstr";
}

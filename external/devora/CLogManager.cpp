/*
 * Appends masked, time-stamped lines to a per-day file and keeps the size and number of files in
 * bounds. WriteLog masks and stamps the text, then under m_mutex rolls a full file, opens the
 * day's file if needed and appends; a failure to open or append goes to NoteLostLine. Initialize
 * must succeed first, since WriteLog returns FALSE while m_folder is empty. The private helpers
 * take no lock themselves and rely on their caller holding m_mutex, which is not recursive.
 */
#include "external/devora/CLogManager.h"

#include "platform/TimeFunctions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex g_instanceMutex;
CLogManager* g_instance = nullptr;

// The day doubles as the log file's base name, so taking one Stamp per entry keeps roll, open and
// append on the same date even across midnight.
struct Stamp
{
    std::string day;
    std::string time;
};

// Local time from the platform clock, so stamps follow a test's manual clock too.
Stamp Now()
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    char day[32];
    char time[32];
    std::snprintf(day, sizeof(day), "%04u-%02u-%02u", local.wYear, local.wMonth, local.wDay);
    std::snprintf(time, sizeof(time), "%02u:%02u:%02u.%03u", local.wHour, local.wMinute, local.wSecond,
                  local.wMilliseconds);
    return {day, time};
}

// Compares ASCII letters without regard to case, so "PWD" matches "pwd"; keyEnd is set only on a
// match. pos must not exceed text.size(), or the unsigned subtraction below wraps around.
bool IsSecretKey(std::u16string_view text, size_t pos, size_t* keyEnd)
{
    static const std::u16string_view keys[] = {u"password", u"passwd", u"pwd", u"secret",
                                               u"token",    u"key",    u"密码"};
    for (std::u16string_view key : keys) {
        if (text.size() - pos < key.size()) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i) {
            char16_t c = text[pos + i];
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
            same = c == key[i];
        }
        if (same) {
            *keyEnd = pos + key.size();
            return true;
        }
    }
    return false;
}

bool IsValueEnd(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u',' || c == u';' || c == u'&' || c == u'\r' || c == u'\n' ||
           c == u')' || c == u'"' || c == u'\'';
}

} // namespace

CLogManager* CLogManager::GetInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    if (g_instance == nullptr) {
        g_instance = new CLogManager();
    }
    return g_instance;
}

// Pointers handed out by GetInstance dangle after this; the next GetInstance builds a fresh
// instance that needs Initialize again.
void CLogManager::DestroyInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

BOOL CLogManager::Initialize(const CString& programFolder)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (programFolder.IsEmpty()) {
        return FALSE;
    }
    const fs::path folder = fs::path(programFolder.ToUtf8()) / "Log";
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        return FALSE;
    }
    // Without dropping the open stream and its day, OpenForToday would go on writing to the old
    // folder for the rest of the day.
    m_file.close();
    m_openDay.clear();
    m_folder = folder.string();
    PruneOldFiles();
    return TRUE;
}

BOOL CLogManager::IsInitialized()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_folder.empty() ? FALSE : TRUE;
}

CString CLogManager::GetLogFolder()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return CString::FromUtf8(m_folder);
}

void CLogManager::SetMaxFileBytes(int64_t bytes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A limit of zero or less would make RollIfFull roll an existing file before each line.
    m_nMaxBytes = std::max<int64_t>(bytes, 1024);
}

BOOL CLogManager::WriteLog(const char* utf8)
{
    return WriteLog(CString::FromUtf8(utf8 != nullptr ? utf8 : ""));
}

BOOL CLogManager::WriteLog(const CString& text)
{
    const std::string line = MaskSecrets(text).ToUtf8();
    const Stamp stamp = Now();
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_folder.empty()) {
        return FALSE;
    }
    // Rolling comes before opening because it closes the stream. The size is checked before the
    // append, so a file can pass the limit by its last line.
    RollIfFull(stamp.day);
    const std::string stamped = stamp.day + ' ' + stamp.time;
    if (!OpenForToday(stamp.day) || !AppendLine(stamped, line)) {
        NoteLostLine(stamped, stamp.day);
        return FALSE;
    }
    return TRUE;
}

bool CLogManager::AppendLine(const std::string& stamp, const std::string& line)
{
    if (m_nLostLines > 0) {
        m_file << stamp << " The log could not be written from " << m_lostSince << ": " << m_nLostLines
               << " line(s) lost\n";
    }
    m_file << stamp << ' ' << line << '\n';
    // Flushing pushes the buffered text out so that good() reflects the write itself. The lost
    // count is cleared only after that, so a failed attempt keeps it.
    m_file.flush();
    if (!m_file.good()) {
        return false;
    }
    m_nLostLines = 0;
    return true;
}

void CLogManager::NoteLostLine(const std::string& stamp, const std::string& day)
{
    // Later losses in the same run only raise the count; the start stamp, the standard error
    // message and the observer call belong to the first.
    if (m_nLostLines++ > 0) {
        return;
    }
    m_lostSince = stamp;
    const std::string file = (fs::path(m_folder) / (day + ".log")).string();
    std::fprintf(stderr, "The log %s cannot be written; its lines are lost until it can.\n", file.c_str());
    if (m_lostLineObserver) {
        m_lostLineObserver(CString::FromUtf8(file));
    }
}

void CLogManager::SetLostLineObserver(std::function<void(const CString& file)> observer)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_lostLineObserver = std::move(observer);
}

bool CLogManager::OpenForToday(const std::string& day)
{
    // A stream that failed stays failed: it is opened again, in case the file can be written now.
    if (m_file.is_open() && m_openDay == day && m_file.good()) {
        return true;
    }
    m_file.close();
    m_file.clear();
    m_file.open(fs::path(m_folder) / (day + ".log"), std::ios::binary | std::ios::app);
    m_openDay = m_file.is_open() ? day : std::string();
    if (m_openDay != day) {
        return false;
    }
    PruneOldFiles();
    return true;
}

void CLogManager::RollIfFull(const std::string& day)
{
    const fs::path current = fs::path(m_folder) / (day + ".log");
    std::error_code error;
    const auto size = fs::file_size(current, error);
    if (error || static_cast<int64_t>(size) < m_nMaxBytes) {
        return;
    }
    // The stream must let go of the file before the rename, or later lines could follow the
    // renamed file.
    m_file.close();
    m_openDay.clear();
    fs::rename(current, fs::path(m_folder) / (day + ".1.log"), error);
    if (error) {
        fs::remove(current, error);
    }
}

void CLogManager::PruneOldFiles()
{
    std::error_code error;
    std::vector<fs::path> logs;
    for (const auto& entry : fs::directory_iterator(m_folder, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".log") {
            logs.push_back(entry.path());
        }
    }
    if (static_cast<int>(logs.size()) <= kMaxLogFiles) {
        return;
    }
    // Names begin with the date, so name order is age order.
    std::sort(logs.begin(), logs.end());
    // With 32 files, i takes 0 and 1, so the two oldest go. For the same day ".1.log" sorts before
    // ".log", so the rolled, older part goes first.
    for (size_t i = 0; i + kMaxLogFiles < logs.size(); ++i) {
        fs::remove(logs[i], error);
    }
}

// Scans for a key, then a separator, then the value, and resumes after the mask. In "token =
// abcdef;" the key ends at 5, the value spans 8 to 14, and after the replacement the scan goes on
// at 11. A key without a separator, or with an empty value, is left as it is.
CString CLogManager::MaskSecrets(const CString& text)
{
    std::u16string out = text.Str();
    size_t pos = 0;
    while (pos < out.size()) {
        size_t keyEnd = 0;
        if (!IsSecretKey(out, pos, &keyEnd)) {
            ++pos;
            continue;
        }
        size_t cursor = keyEnd;
        while (cursor < out.size() && (out[cursor] == u' ' || out[cursor] == u'\t')) {
            ++cursor;
        }
        if (cursor >= out.size() || (out[cursor] != u'=' && out[cursor] != u':' && out[cursor] != u'：')) {
            pos = keyEnd;
            continue;
        }
        ++cursor;
        while (cursor < out.size() && (out[cursor] == u' ' || out[cursor] == u'\t')) {
            ++cursor;
        }
        if (cursor < out.size() && (out[cursor] == u'"' || out[cursor] == u'\'')) {
            ++cursor; // a quoted value: mask what is inside the quotes
        }
        size_t valueEnd = cursor;
        while (valueEnd < out.size() && !IsValueEnd(out[valueEnd])) {
            ++valueEnd;
        }
        if (valueEnd > cursor) {
            out.replace(cursor, valueEnd - cursor, u"***");
            valueEnd = cursor + 3;
        }
        pos = valueEnd;
    }
    return CString(out);
}

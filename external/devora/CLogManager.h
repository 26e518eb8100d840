#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

// The program's log: one file per day, `<program folder>/Log/YYYY-MM-DD.log`, UTF-8,
// one time-stamped line per entry. Appends from any thread. A day's file that reaches
// its size limit is renamed to `YYYY-MM-DD.1.log` (replacing an older one) and begun
// anew, and only the newest kMaxLogFiles files are kept. Anything that looks like a
// password or key value is masked before it is written. When a line cannot be written (the
// file is read-only or a folder), that is said once on standard error and to the lost-line
// observer, and the next line that can be written is preceded by a note of how many were lost
// since when.
class CLogManager
{
public:
    static constexpr int64_t kDefaultMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxLogFiles = 30;

    static CLogManager* GetInstance();
    static void DestroyInstance();

    BOOL Initialize(const CString& programFolder);
    BOOL IsInitialized();
    CString GetLogFolder();
    // Nonzero when the line was written.
    BOOL WriteLog(const CString& text);
    BOOL WriteLog(const char* utf8);
    void SetMaxFileBytes(int64_t bytes);
    // Told the file's path when a line is lost after the last one was written (once per run of
    // lost lines). It is called on the writing thread with the log locked, so it may only pass
    // the news on (queue it), never write to the log. Empty: nobody is told.
    void SetLostLineObserver(std::function<void(const CString& file)> observer);

    // "password=abc" -> "password=***"; also pwd, passwd, secret, token, key and 密码.
    static CString MaskSecrets(const CString& text);

private:
    CLogManager() = default;
    bool OpenForToday(const std::string& day);
    bool AppendLine(const std::string& stamp, const std::string& line);
    void NoteLostLine(const std::string& stamp, const std::string& day);
    void RollIfFull(const std::string& day);
    void PruneOldFiles();

    std::mutex m_mutex;
    std::string m_folder;
    std::string m_openDay;
    std::ofstream m_file;
    int64_t m_nMaxBytes = kDefaultMaxFileBytes;
    int64_t m_nLostLines = 0; // since the last line that was written
    std::string m_lostSince;  // stamp of the first of them
    std::function<void(const CString&)> m_lostLineObserver;
};

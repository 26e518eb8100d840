#pragma once

// The language library: every caption and message of the program is a text looked up by its
// numeric id, in English or Chinese. The texts come from language/language.xlsx in the program
// folder (written at build time from external/language/texts.tsv).
//
// Reads are safe from any thread; loading replaces the whole table at once.

#include "external/language/LanguageWorkbook.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <mutex>
#include <set>
#include <shared_mutex>

class CLanguageInfo
{
public:
    // Language numbers: 1 is English, any other value Chinese.
    static constexpr int kChinese = 0;
    static constexpr int kEnglish = 1;

    // Results of InitLanguageText.
    static constexpr int kLoaded = 0;
    static constexpr int kFileUnreadable = -1; // missing, not a workbook, or damaged
    static constexpr int kNoTextSheet = -2;    // a workbook without sheets
    static constexpr int kNoTexts = -3;        // the sheet holds no id with a text

    // The one instance; never null. It lives until the process ends, so pointers to it stay valid
    // even after CleanUp.
    static CLanguageInfo* GetInstance();

    // Loads every text of the workbook at path, replacing what was loaded before; backslashes in
    // the path count as folder separators. The current language is left as it is. On failure every
    // text reads empty afterwards, and the failure is logged.
    int InitLanguageText(const CString& path);

    // The text of id in the current language, or in the given one; empty (and logged once) for an
    // id the table does not hold.
    CString GetText(int id) const;
    CString GetText(int id, int language) const;
    // The text followed by the language's colon (":" or "：").
    CString GetTextWithColon(int id) const;
    // The text with its first letter in upper case (report labels).
    CString GetCapitalText(int id) const;
    CString GetCapitalTextWithColon(int id) const;

    int GetLanguage() const { return m_nLanguage.load(); }
    void SetLanguage(int language) { m_nLanguage.store(language); }
    BOOL GetBeEnglish() const { return IsEnglishNumber(m_nLanguage.load()) ? TRUE : FALSE; }
    static bool IsEnglishNumber(int language) { return language == kEnglish; }

    // Number of ids loaded (0 before loading, after a failed load and after CleanUp).
    int GetTextCount() const;

    // Frees the texts; the instance stays usable and reads empty texts until loaded again.
    void CleanUp();

    CLanguageInfo(const CLanguageInfo&) = delete;
    CLanguageInfo& operator=(const CLanguageInfo&) = delete;

    // Public for tests that need a private instance; the program uses GetInstance.
    CLanguageInfo() = default;

private:
    void ReportMissing(int id) const;

    std::atomic<int> m_nLanguage{kEnglish};
    mutable std::shared_mutex m_textsLock;
    LanguageTable m_texts;
    mutable std::mutex m_missingLock;
    mutable std::set<int> m_reportedMissing;
};

// Marks a text id held in a table (an array of column titles, a menu description) rather than
// passed straight to GetText, so that the id check of the language tests finds it too.
constexpr int TextId(int id)
{
    return id;
}

#include "external/language/CLanguageInfo.h"

#include "external/devora/CLogManager.h"

#include <cstdio>
#include <string>

namespace {

// The texts are loaded before the log manager is initialised at start-up; until it is, problems
// go to the standard error stream.
void LogLine(const std::string& line)
{
    const std::string text = "[language] " + line;
    if (!CLogManager::GetInstance()->WriteLog(text.c_str())) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

const char* DescribeLoadResult(int result)
{
    switch (result) {
    case CLanguageInfo::kFileUnreadable:
        return "cannot be read as a workbook";
    case CLanguageInfo::kNoTextSheet:
        return "has no sheet";
    case CLanguageInfo::kNoTexts:
        return "holds no text ids";
    default:
        return "failed";
    }
}

std::u16string WithForwardSlashes(std::u16string path)
{
    for (char16_t& c : path) {
        if (c == u'\\') {
            c = u'/';
        }
    }
    return path;
}

// A missing text stays empty rather than becoming a lone colon.
CString AppendColon(CString text, int language)
{
    if (text.IsEmpty()) {
        return text;
    }
    text += CLanguageInfo::IsEnglishNumber(language) ? u":" : u"\uFF1A";
    return text;
}

CString Capitalised(CString text)
{
    if (!text.IsEmpty()) {
        const char16_t first = text.GetAt(0);
        if (first >= u'a' && first <= u'z') {
            text.SetAt(0, static_cast<char16_t>(first - u'a' + u'A'));
        }
    }
    return text;
}

} // namespace

CLanguageInfo* CLanguageInfo::GetInstance()
{
    static CLanguageInfo instance;
    return &instance;
}

int CLanguageInfo::InitLanguageText(const CString& path)
{
    LanguageTable loaded;
    const int result = ReadLanguageWorkbook(WithForwardSlashes(path.Str()), loaded);
    if (result != kLoaded) {
        LogLine("language texts: " + path.ToUtf8() + " " + DescribeLoadResult(result) +
                "; every text stays empty");
    }
    {
        std::unique_lock lock(m_textsLock);
        m_texts = std::move(loaded);
    }
    std::lock_guard missingLock(m_missingLock);
    m_reportedMissing.clear();
    return result;
}

CString CLanguageInfo::GetText(int id) const
{
    return GetText(id, m_nLanguage.load());
}

CString CLanguageInfo::GetText(int id, int language) const
{
    {
        std::shared_lock lock(m_textsLock);
        const auto found = m_texts.find(id);
        if (found != m_texts.end()) {
            return CString(IsEnglishNumber(language) ? found->second.english : found->second.chinese);
        }
    }
    ReportMissing(id);
    return CString();
}

CString CLanguageInfo::GetTextWithColon(int id) const
{
    const int language = m_nLanguage.load();
    return AppendColon(GetText(id, language), language);
}

CString CLanguageInfo::GetCapitalText(int id) const
{
    return Capitalised(GetText(id));
}

CString CLanguageInfo::GetCapitalTextWithColon(int id) const
{
    const int language = m_nLanguage.load();
    return AppendColon(Capitalised(GetText(id, language)), language);
}

int CLanguageInfo::GetTextCount() const
{
    std::shared_lock lock(m_textsLock);
    return static_cast<int>(m_texts.size());
}

void CLanguageInfo::CleanUp()
{
    std::unique_lock lock(m_textsLock);
    m_texts.clear();
}

// Once per id, so a missing text drawn on every paint does not flood the log. Nothing is logged
// before any table was loaded (or after CleanUp): that state was logged where it arose.
void CLanguageInfo::ReportMissing(int id) const
{
    if (GetTextCount() == 0) {
        return;
    }
    std::lock_guard lock(m_missingLock);
    if (m_reportedMissing.insert(id).second) {
        LogLine("no text for id " + std::to_string(id));
    }
}

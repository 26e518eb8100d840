/*
 * Sends export messages to standard error as UTF-8, flushed at once, and formats the current local
 * time, giving an empty string if the conversion fails.
 */
#include "sheetwright/ExportMessages.h"

#include <cstdio>
#include <ctime>

void ShowExportMessage(const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    std::fprintf(stderr, "%s\n", utf8.c_str());
    std::fflush(stderr);
}

CString LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&now, &local)) {
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    }
    return CString::FromUtf8(text);
}

#pragma once

#include "external/language/CLanguageInfo.h"
#include "platform/CString.h"

// The text of id in the current language: the short form windows use for their captions and
// messages.
inline CString Text(int id)
{
    return CLanguageInfo::GetInstance()->GetText(id);
}

// Whether the program speaks English now (the other language is Chinese): layouts that differ by
// language ask this.
inline bool IsEnglish()
{
    return CLanguageInfo::GetInstance()->GetBeEnglish() != 0;
}

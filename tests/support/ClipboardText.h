/*
 * Passes UTF-16 text through the system clipboard, closing it again after each successful open so
 * that other users can get at it.
 */
#pragma once

#include "platform/CString.h"
#include "platform/DesktopFunctions.h"

#include <cstring>

// The clipboard as a person's paste and copy see it: text in, text out.
inline bool PutOnClipboard(const CString& text)
{
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    EmptyClipboard();
    const auto units = text.View();
    // Two bytes per unit plus the terminator: "ab" takes 6 bytes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * 2);
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    std::memcpy(target, units.data(), units.size() * 2);
    target[units.size()] = 0;
    GlobalUnlock(memory);
    // Once this succeeds the clipboard owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return true;
}

inline CString ClipboardText()
{
    if (!OpenClipboard(nullptr)) {
        return u"<busy>";
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const CString text = data ? CString(static_cast<const char16_t*>(GlobalLock(data))) : CString(u"<none>");
    CloseClipboard();
    return text;
}

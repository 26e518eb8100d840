#pragma once

// printf-shaped formatting over UTF-16 with arguments whose types are known. A spec that does
// not match its argument renders the argument as what it is (a number given to %s prints the
// number, a text given to %d prints the text); a spec without an argument is copied as it
// stands. Numbers always use '.' as the decimal point, whatever the process locale says.

#include "platform/CFormatArgument.h"

#include <cstddef>
#include <string>
#include <string_view>

void AppendFormatted(std::u16string& out, std::u16string_view format, const CFormatArgument* args,
                     std::size_t count);

template <typename... Args> std::u16string FormatUtf16(std::u16string_view format, const Args&... args)
{
    std::u16string out;
    if constexpr (sizeof...(Args) == 0) {
        AppendFormatted(out, format, nullptr, 0);
    } else {
        const CFormatArgument captured[] = {CFormatArgument(args)...};
        AppendFormatted(out, format, captured, sizeof...(Args));
    }
    return out;
}

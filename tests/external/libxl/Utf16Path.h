#pragma once

// Test paths as the UTF-16 texts the workbook calls take.

#include <filesystem>
#include <string>

inline std::u16string U16(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    std::u16string out;
    for (char8_t c : utf8) {
        out += static_cast<char16_t>(c); // test paths are ASCII
    }
    return out;
}

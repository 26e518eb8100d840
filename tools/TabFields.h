#pragma once

// The fields of one line of a tab-separated table, as the text table and its readers split them:
// every tab starts a new field, so n tabs always give n + 1 fields, empty ones included.

#include <string>
#include <vector>

inline std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

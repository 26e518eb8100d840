#pragma once

// Sheet names from user texts (sample IDs): a name the workbook refuses would otherwise cost the
// whole report.

#include "platform/CString.h"

#include <vector>

namespace libxl {
class Book;
class Sheet;
} // namespace libxl

constexpr int kMaxSheetNameLength = 31;

// Forbidden characters ([ ] : * ? / \ and control characters) and a leading or trailing
// apostrophe become "_", the name is cut to 31 characters (never inside a surrogate pair), and
// an empty name becomes "_".
CString MakeValidSheetName(const CString& text);

// Adds a sheet named after text; when the name is taken (ignoring case) or reserved for a sheet
// still to come, " (2)", " (3)", ... is appended within the length limit. Null only when the
// book refuses every attempt.
libxl::Sheet* AddUniqueSheet(libxl::Book* book, const CString& text, const std::vector<CString>& reserved);

/*
 * Converts between 0-based cell positions and letter-and-number names. Column letters count from A
 * = 1 with no zero digit, which is why both directions shift by one.
 */
#include "external/automation/XlCellNames.h"

#include "external/libxl/XlEnums.h"

namespace automation {

static_assert(kSheetRows == libxl::kMaxRows && kSheetColumns == libxl::kMaxCols);

std::u16string ColumnName(int column)
{
    std::u16string letters;
    // Column 27 starts as 28: 27 % 26 gives B, then 27 / 26 leaves 1, which gives A, so the name
    // is AB. The wide type keeps the + 1 from overflowing.
    for (long long rest = static_cast<long long>(column) + 1; column >= 0 && rest > 0;
         rest = (rest - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char16_t>(u'A' + (rest - 1) % 26));
    }
    return letters;
}

std::u16string CellName(int row, int column)
{
    std::u16string name = ColumnName(column);
    for (const char c : std::to_string(static_cast<long long>(row) + 1)) {
        name.push_back(static_cast<char16_t>(c));
    }
    return name;
}

bool ParseCellName(std::u16string_view name, int& row, int& column)
{
    std::size_t at = 0;
    long long letters = 0;
    // Stopping once the limit is passed keeps a long run of letters from overflowing; the checks
    // below then reject it.
    for (; at < name.size() && name[at] >= u'A' && name[at] <= u'Z' && letters <= libxl::kMaxCols; ++at) {
        letters = letters * 26 + (name[at] - u'A' + 1);
    }
    long long number = 0;
    const std::size_t digitsFrom = at;
    for (; at < name.size() && name[at] >= u'0' && name[at] <= u'9' && number <= libxl::kMaxRows; ++at) {
        number = number * 10 + (name[at] - u'0');
    }
    // Letters, digits and nothing after them are required; row and column stay untouched on
    // failure.
    if (digitsFrom == 0 || at == digitsFrom || at != name.size() || letters > libxl::kMaxCols || number < 1 ||
        number > libxl::kMaxRows) {
        return false;
    }
    row = static_cast<int>(number - 1);
    column = static_cast<int>(letters - 1);
    return true;
}

} // namespace automation

#pragma once

// A rectangle of 32-bit integers assigned to a range in one Value2 call, row by row.

#include <cstdint>
#include <vector>

namespace automation {

struct XlIntBlock
{
    int rows = 0;
    int columns = 0;
    std::vector<std::int32_t> values; // rows * columns, row-major

    XlIntBlock(int rowCount, int columnCount)
        : rows(rowCount), columns(columnCount),
          values(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount), 0)
    {
    }
    std::int32_t& At(int row, int column) { return values[static_cast<std::size_t>(row) * columns + column]; }
    std::int32_t At(int row, int column) const
    {
        return values[static_cast<std::size_t>(row) * columns + column];
    }
};

} // namespace automation

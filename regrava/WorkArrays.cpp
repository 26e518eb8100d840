/*
 * Allocates, frees and copies arrays of doubles without throwing; a failure shows as null, false
 * or a cleared ok flag, which callers must check.
 */
#include "regrava/WorkArrays.h"

#include <algorithm>
#include <limits>
#include <new>

namespace regrava {

namespace {
constexpr long long kMaxElements =
    static_cast<long long>(std::numeric_limits<std::ptrdiff_t>::max() / sizeof(double));
}

long long ArraySize(long long rows, long long cols)
{
    if (rows < 0 || cols < 0) {
        return -1;
    }
    // Dividing the limit avoids the overflow that rows * cols could run into before the
    // comparison.
    if (cols != 0 && rows > kMaxElements / cols) {
        return -1;
    }
    return rows * cols;
}

double* NewArray(long long count)
{
    if (count < 0 || count > kMaxElements) {
        return nullptr;
    }
    // A count of 0 yields a non-null empty array, so null means failure only.
    return new (std::nothrow) double[static_cast<std::size_t>(count)]();
}

void FreeArray(double*& array)
{
    delete[] array;
    array = nullptr;
}

bool ReplaceArray(double*& array, long long count)
{
    FreeArray(array);
    array = NewArray(count);
    return array != nullptr;
}

double* CopyOfArray(const double* source, long long count, bool& ok)
{
    if (source == nullptr) {
        return nullptr;
    }
    double* copy = NewArray(count);
    if (copy == nullptr) {
        ok = false;
        return nullptr;
    }
    std::copy(source, source + count, copy);
    return copy;
}

} // namespace regrava

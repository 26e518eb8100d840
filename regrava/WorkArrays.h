#pragma once

#include <cstddef>

// Work arrays of the fitting classes. Allocation never throws: a failed allocation is a
// result code of the call that needed the array.
namespace regrava {

// Element count of a rows x cols array, or -1 when it is negative or beyond what an
// allocation could hold.
long long ArraySize(long long rows, long long cols);

// A new array of count zeroed doubles; null for a negative count or when memory is short.
double* NewArray(long long count);

// Frees the array and sets it to null.
void FreeArray(double*& array);

// Frees the array and allocates count zeroed doubles in its place; false (array null)
// when that failed.
bool ReplaceArray(double*& array, long long count);

// A deep copy of count doubles, null when the source is null. `ok` turns false when the
// copy could not be allocated; it is left alone otherwise.
double* CopyOfArray(const double* source, long long count, bool& ok);

} // namespace regrava

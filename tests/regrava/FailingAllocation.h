#pragma once

#include <cstddef>
#include <functional>

// Makes one chosen non-throwing array allocation fail, the way the library allocates its
// work arrays, so every allocation failure path of a call can be walked.
namespace failing_allocation {

// Non-throwing array allocations the call makes.
int CountAllocations(const std::function<void()>& call);

// Runs the call with its k-th non-throwing array allocation (from 1) failing.
void RunWithFailure(int k, const std::function<void()>& call);

// Bytes of the largest non-throwing array allocation the call makes.
std::size_t LargestAllocation(const std::function<void()>& call);

} // namespace failing_allocation

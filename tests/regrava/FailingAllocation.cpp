/*
 * Replaces the non-throwing array new so that a test can count the calls made while a callback
 * runs, or make the k-th one return null. The operator and the functions below share the four
 * variables here, so one measurement must end before the next begins.
 */
#include "FailingAllocation.h"

#include <algorithm>
#include <new>

namespace {
bool g_counting = false;
int g_count = 0;
int g_failAt = 0;
std::size_t g_largest = 0;
} // namespace

// Replaces the library's allocator for `new (std::nothrow) T[n]` in the whole test program.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    // The count rises before it is compared, so the first allocation is number 1 and a g_failAt of
    // 0 matches none.
    if (g_counting && ++g_count == g_failAt) {
        return nullptr;
    }
    if (g_counting) {
        g_largest = std::max(g_largest, size);
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace failing_allocation {

int CountAllocations(const std::function<void()>& call)
{
    g_count = 0;
    g_failAt = 0;
    g_counting = true;
    call();
    g_counting = false;
    return g_count;
}

void RunWithFailure(int k, const std::function<void()>& call)
{
    g_count = 0;
    g_failAt = k;
    g_counting = true;
    call();
    g_counting = false;
    g_failAt = 0;
}

std::size_t LargestAllocation(const std::function<void()>& call)
{
    g_largest = 0;
    CountAllocations(call);
    return g_largest;
}

} // namespace failing_allocation

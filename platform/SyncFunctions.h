/*
 * Critical sections wrap a recursive mutex, and the interlocked calls map onto sequentially
 * consistent compiler atomics, so both work without any handle. Increment and decrement return the
 * new value, while the exchange calls return the one they replaced.
 */
#pragma once

// Handle-based synchronisation calls: events, waits, thread exit codes, critical sections and
// interlocked arithmetic. Time-outs follow the process clock (platform/CClock.h).

#include "platform/WinTypes.h"

#include <mutex>

HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, LPCTSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
BOOL CloseHandle(HANDLE handle);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

struct CRITICAL_SECTION
{
    // Recursive, so a thread may enter again while inside, and must then leave as often as it
    // entered. The constructor makes it ready, which is why the initialise and delete calls are
    // empty.
    std::recursive_mutex mutex;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
inline void InitializeCriticalSection(LPCRITICAL_SECTION) {}
inline void DeleteCriticalSection(LPCRITICAL_SECTION) {}
inline void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    section->mutex.lock();
}
inline void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    section->mutex.unlock();
}
inline BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    // Does not wait for another owner; each success needs its own LeaveCriticalSection.
    return section->mutex.try_lock();
}

inline LONG InterlockedIncrement(volatile LONG* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(volatile LONG* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value)
{
    // With 5 stored and 3 added, this returns 5 and leaves 8.
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
// Returns the value found; stores exchange only when it equalled comparand.
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand)
{
    // On a mismatch the builtin writes the value it found into comparand; on a match comparand
    // already equals it. Either way comparand ends up holding the old value.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

inline HANDLE CreateEventW(void* security, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    return CreateEvent(security, manualReset, initialState, name);
}

#pragma once

// Recursive lock, as critical sections are: the owning thread may enter again.

#include "platform/CSyncObject.h"

#include <mutex>

class CCriticalSection : public CSyncObject
{
public:
    BOOL Lock(DWORD timeoutMs = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

#pragma once

#include "platform/WinTypes.h"

// Base of the lockable objects, so CSingleLock takes any of them.
class CSyncObject
{
public:
    virtual ~CSyncObject() = default;
    virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

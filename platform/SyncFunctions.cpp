/*
 * Each call turns its handle back into an object with CKernelObject::FromHandle and passes the
 * work to that object. The event and thread calls narrow it further with dynamic_cast, so a handle
 * of the wrong kind fails just like one that resolves to nothing. A failing call sets the last
 * error and reports it through FALSE, nullptr or WAIT_FAILED.
 */
#include "platform/SyncFunctions.h"

#include "platform/CEventObject.h"
#include "platform/CThreadObject.h"

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCTSTR name)
{
    if (name && *name) {
        // Named events would be shared between processes; nothing here needs that.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // On Windows callers may test for ERROR_ALREADY_EXISTS after a successful create, so an older
    // error must not linger.
    SetLastError(ERROR_SUCCESS);
    return (new CEventObject(manualReset != FALSE, initialState != FALSE))->AsHandle();
}

BOOL SetEvent(HANDLE event)
{
    auto* object = dynamic_cast<CEventObject*>(CKernelObject::FromHandle(event));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto* object = dynamic_cast<CEventObject*>(CKernelObject::FromHandle(event));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs)
{
    // No cast here: whatever kind of object it is supplies its own Wait.
    CKernelObject* object = CKernelObject::FromHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(timeoutMs);
}

BOOL CloseHandle(HANDLE handle)
{
    CKernelObject* object = CKernelObject::FromHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Release();
    return TRUE;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode)
{
    auto* object = dynamic_cast<CThreadObject*>(CKernelObject::FromHandle(thread));
    // A null exitCode is refused with the same error as a handle that is no thread.
    if (!object || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->GetExitCode();
    return TRUE;
}

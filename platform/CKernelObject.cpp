/*
 * Casts handles back unchecked, so they must come from AsHandle.
 */
#include "platform/CKernelObject.h"

CKernelObject* CKernelObject::FromHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return static_cast<CKernelObject*>(handle);
}

/*
 * Clears the handle, which frees no memory; FALSE means none was set.
 */
#include "platform/CGdiObject.h"

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject) {
        return FALSE;
    }
    m_hObject = nullptr;
    return TRUE;
}

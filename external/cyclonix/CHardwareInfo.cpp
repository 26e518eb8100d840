/*
 * Looks up the stored instrument record by text position or by channel number.
 */
#include "external/cyclonix/CHardwareInfo.h"

CString CHardwareInfo::GetTextAt(int index) const
{
    switch (index) {
    case 0:
        return m_strName;
    case 1:
        return m_strSN;
    case 2:
        return m_strCode;
    case 3:
        return m_strVersion;
    case 4:
        return m_strSoftwareVersion;
    default:
        return CString();
    }
}

// The first match wins; the pointer aims into m_arrChannel, so adding or removing entries there
// can invalidate it.
const CHardwareInfo::tagChannelEntry* CHardwareInfo::FindChannel(int channelNo) const
{
    for (const auto& entry : m_arrChannel) {
        if (entry.nChannelNo == channelNo) {
            return &entry;
        }
    }
    return nullptr;
}

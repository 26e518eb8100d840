#pragma once

#include "platform/CString.h"

#include <vector>

// The instrument an experiment ran on, as stored with the experiment.
class CHardwareInfo
{
public:
    // Two instrument values per scan channel, shown in the data workbook's channel table.
    struct tagChannelEntry
    {
        int nChannelNo = 0; // counted from 1
        int nValue1 = 0;
        int nValue2 = 0;
    };

    CString m_strName;
    CString m_strSN;
    CString m_strCode;
    CString m_strVersion;
    CString m_strSoftwareVersion;
    std::vector<tagChannelEntry> m_arrChannel;

    // The five texts in record order (name, SN, code, version, software version).
    CString GetTextAt(int index) const;
    const tagChannelEntry* FindChannel(int channelNo) const;
};

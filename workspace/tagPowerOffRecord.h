#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

// One run that has not finished, as kept in POPROTECT.po. The id is the experiment page's
// identifier and is not stored: a record read from the file has id -1.
struct tagPowerOffRecord
{
    int id = -1;
    int segment = 0;
    int step = 0;
    int cycle = 0;
    CString filePath;
    CString serialNumber;
    __time64_t startTime = 0;
    float meltStartTemp = 0.0f;
    float meltEndTemp = 0.0f;
    float meltCurrentTemp = 0.0f;

    bool operator==(const tagPowerOffRecord& other) const = default;
};

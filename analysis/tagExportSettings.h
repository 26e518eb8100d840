#pragma once

#include "platform/CString.h"

#include <array>

// What the exports take from the logged-in user and the program's settings, so that the sheet
// writers need no window and no application object.
struct tagExportSettings
{
    static constexpr int kTemplateTextCount = 7;

    int nUserLevel = 0;
    CString strUserName;
    int nExportOrientation = 1; // 0 row by row, else column by column
    int nSampleIdOrder = 2;     // 1 groups the sample IDs row by row
    int nQuantityDigits = 8;
    // Fields 1 to 7 of the current report template: titles, laboratory, method, specimen,
    // reference range and notes of the report sheets.
    std::array<CString, kTemplateTextCount> arrTemplateText;
    // The account that sees the raw processing stages.
    CString strMaintenanceName = u"KZTV";

    bool IsMaintenanceAccount() const { return strUserName == strMaintenanceName; }
};

#pragma once

#include "analysis/CThreLineInfo.h"
#include "platform/CString.h"

// The threshold lines of one channel in one chart: line index = log x 2 + kind (kind 0
// normalized, 1 delta Rn). Exported for modules built against the program; its layout and
// its two assignment operators (returning nothing) are part of that contract.
class CChanThreInfo
{
public:
    static constexpr int kLineCount = 4;
    static constexpr int kKindNormalized = 0;
    static constexpr int kKindDeltaRn = 1;

    CChanThreInfo();
    CChanThreInfo(const CChanThreInfo& source);
    ~CChanThreInfo();
    void operator=(const CChanThreInfo& source);
    void operator=(CChanThreInfo& source);

    // The line of the chart's kind on its scale; null for a kind other than 0 or 1.
    CThreLineInfo* GetCurSelThreInfo();
    // The line of the same kind on the other scale; null for a kind other than 0 or 1.
    CThreLineInfo* GetCurSelAssociatedThreInfo();
    // All four lines: automatic flag = flag, and their pixel rows are recomputed.
    void SetBeAutoThre(int flag);

    CThreLineInfo m_lines[kLineCount];
    int m_nKind = 0;
    int m_nLog = 0;
    int m_nChannel = -1;
    CString m_strDye;
    CString m_strTarget;

private:
    void CopyFrom(const CChanThreInfo& source);
    CThreLineInfo* LineAt(int logScale);
};

#pragma once

#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CStepItemInfo.h"
#include "platform/CRect.h"
#include "platform/CString.h"

// One protocol segment: its steps run `m_nCycleNum` times. A segment is a melt
// segment when one of its steps collects at every melt increment.
class CSegItemInfo
{
public:
    int m_nCycleNum = 1;
    CString m_strSegName;
    int m_bSelected = 0;
    CRect m_rcCycle;
    CRect m_rcName;
    CRect m_rcHeader;
    CLinkList<CStepItemInfo> m_lnkStep;
    int m_nIndex = 0; // segment number from 1, set by CorrectIndex

    int GetBeMeltSeg() const;
    int GetStepNum() const { return m_lnkStep.GetCount(); }
    CStepItemInfo* GetStepAt(int index) const { return m_lnkStep.GetAt(index); }
    // Nonzero when the segment has steps and all of them are selected.
    int GetBeAllStepSelected() const;
    int GetBeExistCollect() const;
    void CorrectIndex(int index) { m_nIndex = index; }
    // Replaces a leading `oldBase` of the name by `newBase` ("Segment 2" -> "程序段 2").
    void CorrectNameLanguage(const CString& oldBase, const CString& newBase);
};

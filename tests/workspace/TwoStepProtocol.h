#pragma once

// The short protocol the window tests run: denature at 95 °C without a scan, anneal at 60 °C with
// one, each held for a second, for the given number of cycles.

#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "external/cyclonix/CStepItemInfo.h"

inline CLinkList<CSegItemInfo> TwoStepProtocol(int cycles)
{
    CSegItemInfo segment;
    segment.m_nCycleNum = cycles;
    CStepItemInfo denature;
    denature.m_fTemperature = 95.0f;
    denature.m_nHoldSec = 1;
    denature.SetNoneCollect();
    CStepItemInfo anneal;
    anneal.m_fTemperature = 60.0f;
    anneal.m_nHoldSec = 1;
    anneal.SetCollect();
    segment.m_lnkStep.AddTail(denature);
    segment.m_lnkStep.AddTail(anneal);
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(segment);
    return protocol;
}

/*
 * Keeps one list of per-dye settings and finds entries by exact dye name with a linear scan.
 * SetDye is the one method here that adds an entry; the other setters change an existing entry and
 * silently ignore an unknown dye, so SetDye has to come first. The getters answer an unknown dye
 * or index with a fixed fallback.
 */
#include "external/cyclonix/CCalibrateParaTurbidity.h"

void CCalibrateParaTurbidity::SetDye(const CString& dye, int channel)
{
    // Updating in place keeps the dye's position and other settings and prevents a second entry of
    // the same name.
    if (tagItem* item = Find(dye)) {
        item->nChannel = channel;
        return;
    }
    tagItem item;
    item.strDye = dye;
    item.nChannel = channel;
    m_arrItem.push_back(item);
}

CString CCalibrateParaTurbidity::GetDye(int index) const
{
    return index >= 0 && index < GetParaCount() ? m_arrItem[index].strDye : CString();
}

int CCalibrateParaTurbidity::GetChannel(const CString& dye) const
{
    const tagItem* item = Find(dye);
    return item != nullptr ? item->nChannel : -1;
}

int CCalibrateParaTurbidity::UseCalibrate(const CString& dye) const
{
    const tagItem* item = Find(dye);
    return item != nullptr ? item->bUse : 0;
}

void CCalibrateParaTurbidity::EnableUseCalibrate(const CString& dye, int on)
{
    if (tagItem* item = Find(dye)) {
        item->bUse = on != 0 ? 1 : 0;
    }
}

int CCalibrateParaTurbidity::GetAheadCycle(const CString& dye) const
{
    const tagItem* item = Find(dye);
    return item != nullptr ? item->nAheadCycle : 0;
}

void CCalibrateParaTurbidity::SetAheadCycle(const CString& dye, int cycles)
{
    if (tagItem* item = Find(dye)) {
        item->nAheadCycle = cycles;
    }
}

float CCalibrateParaTurbidity::GetAdjustRatio(const CString& dye) const
{
    const tagItem* item = Find(dye);
    // The fallback of 0 differs from the ratio 1 that a new entry starts with.
    return item != nullptr ? item->fAdjustRatio : 0.0f;
}

void CCalibrateParaTurbidity::SetAdjustRatio(const CString& dye, float ratio)
{
    if (tagItem* item = Find(dye)) {
        item->fAdjustRatio = ratio;
    }
}

// The pointer goes into the vector, so it is valid only until an entry is added or removed.
CCalibrateParaTurbidity::tagItem* CCalibrateParaTurbidity::Find(const CString& dye)
{
    for (auto& item : m_arrItem) {
        if (item.strDye == dye) {
            return &item;
        }
    }
    return nullptr;
}

const CCalibrateParaTurbidity::tagItem* CCalibrateParaTurbidity::Find(const CString& dye) const
{
    for (const auto& item : m_arrItem) {
        if (item.strDye == dye) {
            return &item;
        }
    }
    return nullptr;
}

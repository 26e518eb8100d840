/*
 * Bounds-checked access to a channel's target names, indexed by their position in the vector.
 */
#include "external/cyclonix/CItemChannelInfo.h"

CString CItemChannelInfo::GetTargetName(int index) const
{
    return index >= 0 && index < GetTargetCount() ? m_targets[static_cast<std::size_t>(index)] : CString();
}

int CItemChannelInfo::SetTargetName(int index, const CString& name)
{
    // An index equal to the count is refused too, so this never grows the list.
    if (index < 0 || index >= GetTargetCount()) {
        return 0;
    }
    m_targets[static_cast<std::size_t>(index)] = name;
    return 1;
}

int CItemChannelInfo::AddTarget(const CString& name)
{
    m_targets.push_back(name);
    return GetTargetCount() - 1;
}

#pragma once

#include "platform/CString.h"

#include <vector>

// One dye channel of a project: whether it is used, the instrument's excitation
// and emission wavelengths, the dye and the targets measured in it.
class CItemChannelInfo
{
public:
    int m_bSelected = 1;
    int m_nExcitation = 0; // nm
    int m_nEmission = 0;   // nm

    const CString& GetDyeName() const { return m_strDyeName; }
    void SetDyeName(const CString& name) { m_strDyeName = name; }

    int GetTargetCount() const { return static_cast<int>(m_targets.size()); }
    // Empty for an index outside the targets.
    CString GetTargetName(int index) const;
    // Nonzero when the index named a target.
    int SetTargetName(int index, const CString& name);
    // Appends a target; returns its index.
    int AddTarget(const CString& name);
    void RemoveAllTargets() { m_targets.clear(); }

    bool operator==(const CItemChannelInfo& other) const = default;

private:
    CString m_strDyeName;
    std::vector<CString> m_targets;
};

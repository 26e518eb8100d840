#pragma once

#include "platform/CString.h"

#include <vector>

class CTubeInfo;

// Wells grouped by sample ID for the report: groups in order of first appearance,
// walking the plate row by row (horizontal) or column by column, each group's wells
// in that walk order. The empty ID forms a group of its own.
class CSamIdSiteRelation
{
public:
    void Build(const std::vector<const CTubeInfo*>& wells, int rows, int columns, bool horizontal);
    int GetRelationCount() const { return static_cast<int>(m_arrGroup.size()); }
    // 0 with the group's ID and 0-based well indexes; -1 for a bad index.
    int GetRelationAt(int index, CString& sampleId, std::vector<int>& wells) const;

private:
    struct tagGroup
    {
        CString strSampleId;
        std::vector<int> arrWell;
    };
    std::vector<tagGroup> m_arrGroup;
};

/*
 * Groups a plate's wells by equal sample ID in one pass and then hands the groups out by index;
 * each Build starts from nothing.
 */
#include "external/cyclonix/CSamIdSiteRelation.h"

#include "external/cyclonix/CTubeInfo.h"

void CSamIdSiteRelation::Build(const std::vector<const CTubeInfo*>& wells, int rows, int columns,
                               bool horizontal)
{
    m_arrGroup.clear();
    const int count = rows * columns;
    for (int walk = 0; walk < count; ++walk) {
        // Column by column on 8 rows and 12 columns, walk 9 is row 1, column 1, so index 13 (B2).
        const int index = horizontal ? walk : (walk % rows) * columns + walk / rows;
        if (index >= static_cast<int>(wells.size()) || wells[index] == nullptr) {
            continue;
        }
        const CString& id = wells[index]->m_strSampleID;
        // A linear search keeps the groups in order of first appearance.
        auto group = m_arrGroup.begin();
        while (group != m_arrGroup.end() && group->strSampleId != id) {
            ++group;
        }
        if (group == m_arrGroup.end()) {
            m_arrGroup.push_back(tagGroup{id, {}});
            group = m_arrGroup.end() - 1;
        }
        group->arrWell.push_back(index);
    }
}

// A bad index leaves both outputs untouched.
int CSamIdSiteRelation::GetRelationAt(int index, CString& sampleId, std::vector<int>& wells) const
{
    if (index < 0 || index >= GetRelationCount()) {
        return -1;
    }
    sampleId = m_arrGroup[index].strSampleId;
    wells = m_arrGroup[index].arrWell;
    return 0;
}

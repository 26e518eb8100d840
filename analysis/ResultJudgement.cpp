/*
 * Turns the wells of a sample into the text of its result. GetSampleGroups yields the wells by
 * sample ID, GetCountedWells drops those that take no part, GetCountedChannels picks the channels,
 * and the two Judge functions work on these lists. CollectPositiveTargets is the step they share,
 * but they differ in their separators, in the control groups and in how they read a sample without
 * an internal control. The well pointers come from the document and are not owned here, so the
 * document must outlive the lists.
 */
#include "analysis/ResultJudgement.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CSamIdSiteRelation.h"
#include "external/cyclonix/CTubeInfo.h"

#include <algorithm>

namespace {

constexpr const char16_t* kNegative = u"Negative";
constexpr const char16_t* kInvalid = u"Invalid";
constexpr const char16_t* kPass = u"Pass";
constexpr const char16_t* kFail = u"Fail";
constexpr const char16_t* kPositiveControlGroup = u"PC";
constexpr const char16_t* kNegativeControlGroup = u"NC";

// The well must both be marked as a positive control and have all its selected channels positive,
// so a well of another type placed in the group makes the group fail.
bool IsPassingPositiveControl(const CTubeInfo* well)
{
    return well->GetBePositive() != 0 && well->IsAllSelectedChannelPositive() != 0;
}

bool IsPassingNegativeControl(const CTubeInfo* well)
{
    return well->GetBeNegtive() != 0 && well->IsAllSelectedChannelNegative() != 0;
}

// One failing well is enough to fail the whole group.
CString PassOrFail(const std::vector<const CTubeInfo*>& wells, bool (*passes)(const CTubeInfo*))
{
    // A control group without a counted control well has shown nothing, so it cannot pass.
    const bool passed = !wells.empty() && std::all_of(wells.begin(), wells.end(), passes);
    return passed ? CString(kPass) : CString(kFail);
}

// The sound reading of the internal-control rule: any counted well whose internal control
// amplified makes a sample without positives negative, not only the last one asked.
CString NegativeOrInvalidByInternalControl(const std::vector<const CTubeInfo*>& wells)
{
    // Two flags are kept because a missing internal control and one that failed lead to opposite
    // calls. With two wells whose controls read 0 and 1 the result is negative; with 0 and 0 it is
    // invalid; with no control at all it is negative.
    bool hasInternalControl = false;
    bool amplified = false;
    for (const CTubeInfo* well : wells) {
        int wellAmplified = 0;
        if (well->IsExistInternalControl(wellAmplified) != 0) {
            hasInternalControl = true;
            amplified = amplified || wellAmplified != 0;
        }
    }
    return !hasInternalControl || amplified ? CString(kNegative) : CString(kInvalid);
}

} // namespace

std::vector<tagSampleGroup> GetSampleGroups(CExperimentData& document, int sampleIdOrder)
{
    std::vector<tagSampleGroup> groups;
    const CSamIdSiteRelation* relation =
        document.GetSampleIdSiteIndexRelation(sampleIdOrder == 1 ? TRUE : FALSE);
    // A null relation gives an empty list of groups.
    for (int i = 0; relation != nullptr && i < relation->GetRelationCount(); ++i) {
        tagSampleGroup group;
        // Zero means the entry was read; an entry that returns another value is left out and the
        // walk goes on.
        if (relation->GetRelationAt(i, group.strSampleId, group.arrWell) == 0) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

bool IsCountedWell(const CTubeInfo& well, const CString& sampleId)
{
    if (well.GetBeNoneSampleType() != 0) {
        return false;
    }
    // Only unknowns need an ID here; a control or standard without one still counts.
    return !(well.GetBeUnknown() != 0 && sampleId.IsEmpty());
}

std::vector<const CTubeInfo*> GetCountedWells(const CExperimentData& document, const tagSampleGroup& group)
{
    std::vector<const CTubeInfo*> wells;
    for (int index : group.arrWell) {
        const CTubeInfo* well = document.GetTubeInfoAt(index);
        // An index for which the document has no well is passed over, so the result can be shorter
        // than arrWell.
        if (well != nullptr && IsCountedWell(*well, group.strSampleId)) {
            wells.push_back(well);
        }
    }
    return wells;
}

std::vector<int> GetCountedChannels(const CExperimentData& document, int channelCount)
{
    const std::vector<int> selected = document.GetChannelIsSelectedByAtLeastOneTube();
    std::vector<int> channels;
    for (int channel = 0; channel < channelCount; ++channel) {
        // A channel the document gives no flag for counts as selected. With flags 1, 0, 1 and a
        // channelCount of 5 the result is 0, 2, 3, 4.
        if (channel >= static_cast<int>(selected.size()) || selected[channel] != 0) {
            channels.push_back(channel);
        }
    }
    return channels;
}

std::vector<CString> CollectPositiveTargets(const std::vector<const CTubeInfo*>& wells,
                                            const std::vector<int>& channels, bool* icAmplified)
{
    std::vector<CString> positives;
    if (icAmplified != nullptr) {
        *icAmplified = false;
    }
    for (const CTubeInfo* well : wells) {
        for (int channel : channels) {
            const CDyeTargetInfo* target = well->GetTargetInfo(channel);
            // Selection is checked again for each well, because a channel counts as soon as one
            // well selects it and this well may not.
            if (target == nullptr || target->GetBeSelected() == 0 || target->m_bNegative != 0) {
                continue;
            }
            const CString name = target->GetTargetName();
            // The internal control is recognised by its target name in this well and is kept out
            // of the positives; it only sets the flag.
            if (well->IsInternalControl(name) != 0) {
                if (icAmplified != nullptr) {
                    *icAmplified = true;
                }
            } else if (!name.IsEmpty() &&
                       std::find(positives.begin(), positives.end(), name) == positives.end()) {
                // The same target positive in several replicate wells is listed once, at the place
                // where it was first met.
                positives.push_back(name);
            }
        }
    }
    return positives;
}

CString JoinTexts(const std::vector<CString>& texts, const char16_t* separator)
{
    CString joined;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The separator goes only between texts, so one text stays as it is and an empty list
        // gives an empty string.
        if (i > 0) {
            joined += separator;
        }
        joined += texts[i];
    }
    return joined;
}

CString JudgeReportResult(const std::vector<const CTubeInfo*>& wells, const std::vector<int>& channels)
{
    bool icAmplified = false;
    const std::vector<CString> positives = CollectPositiveTargets(wells, channels, &icAmplified);
    if (!positives.empty()) {
        return JoinTexts(positives, u",");
    }
    // icAmplified stays false both when the control failed and when there is none, so both cases
    // end as invalid.
    return icAmplified ? CString(kNegative) : CString(kInvalid);
}

CString JudgeResultSheetConclusion(const CString& sampleId, const std::vector<const CTubeInfo*>& wells,
                                   const std::vector<int>& channels)
{
    // The control groups are recognised by their exact ID and are settled before any target is
    // looked at.
    if (sampleId == kPositiveControlGroup) {
        return PassOrFail(wells, IsPassingPositiveControl);
    }
    if (sampleId == kNegativeControlGroup) {
        return PassOrFail(wells, IsPassingNegativeControl);
    }
    const bool anyPositive = std::any_of(wells.begin(), wells.end(), [](const CTubeInfo* well) {
        return well->IsExistPositiveExceptICGene() != 0;
    });
    // The internal control matters only when no well has another positive; a positive target
    // outweighs a failed control.
    if (!anyPositive) {
        return NegativeOrInvalidByInternalControl(wells);
    }
    return JoinTexts(CollectPositiveTargets(wells, channels, nullptr), u";");
}

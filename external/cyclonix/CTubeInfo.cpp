/*
 * Holds what one well knows about its sample and its dye channels, and turns that into text and
 * verdicts. InitDyeChannel sizes the target list; the accessors taking a channel then go through
 * GetTargetInfo, whose null for an index outside the list becomes an empty string, 0 or no action.
 * The judgement methods combine each target's selection with its negative flag, so they depend on
 * results being filled in first. Reset builds on ResetInfo1, ResetInfo2 and ResetResults.
 */
#include "external/cyclonix/CTubeInfo.h"

#include "external/cyclonix/CyclonixFormat.h"
#include "external/cyclonix/InternalControlNames.h"

// Computed from m_nTubeIndex, not read from the stored m_strTubeLabel. With 12 columns, index 13
// gives "B2".
CString CTubeInfo::GetTubeLabel(int columns) const
{
    return FormatWellLabel(m_nTubeIndex, columns);
}

CString CTubeInfo::GetRepeatNoString() const
{
    if (m_nRepeatNo <= 0) {
        return CString();
    }
    CString text;
    text.Format(u"%d", m_nRepeatNo);
    return text;
}

int CTubeInfo::GetBeNeedDensity() const
{
    return m_eSampleType == SAMPLE_TYPE_STANDARD || m_eSampleType == SAMPLE_TYPE_7 ? 1 : 0;
}

void CTubeInfo::InitDyeChannel(int channelCount)
{
    if (channelCount < 0) {
        channelCount = 0;
    }
    // Replaces every record, so earlier names, selections and results are lost and pointers
    // obtained from GetTargetInfo become invalid.
    m_arrTarget.assign(static_cast<size_t>(channelCount), CDyeTargetInfo());
    for (int channel = 0; channel < channelCount; ++channel) {
        m_arrTarget[channel].m_nChannelNo = channel + 1;
    }
}

// Takes the 0-based index, not m_nChannelNo: after InitDyeChannel, index 0 is the record numbered
// 1.
CDyeTargetInfo* CTubeInfo::GetTargetInfo(int channel)
{
    return channel >= 0 && channel < GetTargetCount() ? &m_arrTarget[channel] : nullptr;
}

const CDyeTargetInfo* CTubeInfo::GetTargetInfo(int channel) const
{
    return channel >= 0 && channel < GetTargetCount() ? &m_arrTarget[channel] : nullptr;
}

// Searches by the stored number instead of the index; the first match wins.
CDyeTargetInfo* CTubeInfo::FindTargetInfoByChannel(int channelNo)
{
    for (auto& target : m_arrTarget) {
        if (target.m_nChannelNo == channelNo) {
            return &target;
        }
    }
    return nullptr;
}

CString CTubeInfo::GetDyeName(int channel) const
{
    const CDyeTargetInfo* target = GetTargetInfo(channel);
    return target != nullptr ? target->m_strDyeName : CString();
}

CString CTubeInfo::GetTargetName(int channel) const
{
    const CDyeTargetInfo* target = GetTargetInfo(channel);
    return target != nullptr ? target->m_strTargetName : CString();
}

int CTubeInfo::GetSampleChannelSelectState(int channel) const
{
    const CDyeTargetInfo* target = GetTargetInfo(channel);
    return target != nullptr ? target->m_bSelected : 0;
}

COLORREF CTubeInfo::GetSampleDyeTargetColor(int channel) const
{
    const CDyeTargetInfo* target = GetTargetInfo(channel);
    return target != nullptr ? target->m_clrTarget : 0;
}

void CTubeInfo::SetChannelSelectState(int channel, int state)
{
    if (CDyeTargetInfo* target = GetTargetInfo(channel)) {
        target->SetBeSelected(state);
    }
}

CString CTubeInfo::GetDensityString(int channel, int digits) const
{
    const CDyeTargetInfo* target = GetTargetInfo(channel);
    // A known quantity shows only for the types that need one, while the calculated quantity below
    // shows for every type.
    return target != nullptr && GetBeNeedDensity() != 0 ? target->GetQuantityString(digits) : CString();
}

CString CTubeInfo::GetCalculatedDensityString(int channel, int digits) const
{
    const CDyeTargetInfo* target = GetTargetInfo(channel);
    return target != nullptr ? target->GetCalculatedQuantityString(digits) : CString();
}

CString CTubeInfo::GetAllChannelDensityString(int digits) const
{
    CString text;
    if (GetBeNeedDensity() == 0) {
        return text;
    }
    // Unselected channels leave no gap, so a value's place does not tell its channel: with
    // channels 0 and 2 selected, the second value belongs to channel 2.
    for (const auto& target : m_arrTarget) {
        if (target.m_bSelected == 0) {
            continue;
        }
        if (!text.IsEmpty()) {
            text += u';';
        }
        text += target.GetQuantityString(digits);
    }
    return text;
}

void CTubeInfo::ResetChannelCalculatedDensity(int channel)
{
    if (CDyeTargetInfo* target = GetTargetInfo(channel)) {
        target->ResetCalculatedQuantity();
    }
}

void CTubeInfo::ResetResults()
{
    for (auto& target : m_arrTarget) {
        target.ResetResults();
    }
    m_bProcessed = 0;
}

void CTubeInfo::Reset(int flag)
{
    ResetInfo1(flag);
    ResetInfo2(flag);
    // A sample reset stops here and leaves m_bProcessed as it was, though ResetInfo1 has already
    // cleared the targets' results.
    if (flag == RESET_SAMPLE) {
        return;
    }
    m_strTubeLabel.Empty();
    m_strTubeFlag.Empty();
    m_nTubeField = 0;
    m_nRepeatNo = 0;
    // The targets' results are already clear; this call is what also sets m_bProcessed back to 0.
    ResetResults();
}

void CTubeInfo::ResetInfo1(int /*flag*/)
{
    m_eSampleType = SAMPLE_TYPE_NONE;
    m_strSampleID.Empty();
    // Records are emptied in place, so the channel count, channel numbers and dye names survive.
    for (auto& target : m_arrTarget) {
        target.m_bSelected = 0;
        target.m_strTargetName.Empty();
        target.m_dQuantity = 0.0;
        target.m_nQuantityDecimals = 0;
        target.ResetResults();
    }
}

void CTubeInfo::ResetInfo2(int /*flag*/)
{
    m_strSampleName.Empty();
    m_strComments.Empty();
    ResetSampleInfo();
}

// ---- Judgement ----

int CTubeInfo::IsInternalControl(const CString& target) const
{
    return IsInternalControlName(target);
}

int CTubeInfo::IsExistInternalControl(int& amplified) const
{
    // Cleared first, so the caller's old value cannot pass for a result when no control is found.
    amplified = 0;
    int found = 0;
    for (const CDyeTargetInfo& target : m_arrTarget) {
        if (target.GetBeSelected() == 0 || IsInternalControl(target.GetTargetName()) == 0) {
            continue;
        }
        // The loop goes on after a find, because a later control may be the positive one: a
        // negative control followed by a positive one gives found 1 and amplified 1.
        found = 1;
        if (target.m_bNegative == 0) {
            amplified = 1;
        }
    }
    return found;
}

int CTubeInfo::IsExistPositiveExceptICGene() const
{
    for (const CDyeTargetInfo& target : m_arrTarget) {
        if (target.GetBeSelected() != 0 && target.m_bNegative == 0 && IsInternalControl(target.GetTargetName()) == 0) {
            return 1;
        }
    }
    return 0;
}

namespace {

int AllSelectedHaveFlag(const std::vector<CDyeTargetInfo>& targets, int negative)
{
    int selected = 0;
    for (const CDyeTargetInfo& target : targets) {
        if (target.GetBeSelected() == 0) {
            continue;
        }
        ++selected;
        // The flag is reduced to 0 or 1 before comparing, so any nonzero m_bNegative counts as
        // negative.
        if ((target.m_bNegative != 0 ? 1 : 0) != negative) {
            return 0;
        }
    }
    // Without the count, a well with nothing selected would pass as both all positive and all
    // negative. A mixed well gets 0 from both questions too, so one is not the opposite of the
    // other.
    return selected > 0 ? 1 : 0;
}

} // namespace

int CTubeInfo::IsAllSelectedChannelPositive() const
{
    return AllSelectedHaveFlag(m_arrTarget, 0);
}

int CTubeInfo::IsAllSelectedChannelNegative() const
{
    return AllSelectedHaveFlag(m_arrTarget, 1);
}

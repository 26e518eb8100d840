// MergeSelectedTubes: one record that the editors show for several selected wells. A field is
// filled only where every selected well agrees; elsewhere the record keeps its default, so the
// editors show it blank.

#include "setup/CMySamPalteDlg.h"

namespace {

// Compares the selected wells' records field by field and writes the values they share into one
// result record. MergeSelectedTubes collects pointers to the selected records, resets the result
// and passes both through three steps: well fields, dye channels and patient data. Each step
// relies on CopyCommon, which writes nothing when values differ, so the reset has to come first.
// The pointers are borrowed from the plate's array, and the list must hold at least one of them
// because the first well is the yardstick.
class SelectedTubes
{
public:
    explicit SelectedTubes(std::vector<const CTubeInfo*> tubes) : m_tubes(std::move(tubes)) {}

    // Copies field from the first well into out when every well has the same value.
    template <typename Get, typename Set> void CopyCommon(Get get, Set set) const
    {
        // The setter runs only after the whole list has passed, so a single differing well leaves
        // the target field as it was. With one well selected, each comparison succeeds and its
        // values are copied as they are. A shared empty text also counts as agreement.
        const auto first = get(*m_tubes.front());
        for (const CTubeInfo* tube : m_tubes) {
            if (!(get(*tube) == first)) {
                return;
            }
        }
        set(first);
    }

    const CTubeInfo& First() const { return *m_tubes.front(); }

    bool SameTargetCount() const
    {
        // MergeTargets uses the first well's count as the channel limit for all wells, so the
        // counts must be equal before a channel is read.
        for (const CTubeInfo* tube : m_tubes) {
            if (tube->GetTargetCount() != First().GetTargetCount()) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<const CTubeInfo*> m_tubes;
};

void MergeWellFields(const SelectedTubes& tubes, CTubeInfo& out)
{
    tubes.CopyCommon([](const CTubeInfo& t) { return t.GetTubeFlag(); },
                     [&](const CString& v) { out.SetTubeFlag(v); });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.GetSampleID(); },
                     [&](const CString& v) { out.SetSampleID(v); });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.GetSampleName(); },
                     [&](const CString& v) { out.SetSampleName(v); });
    // The sample type reads "mixed" when the wells differ.
    out.SetSampleType(SAMPLE_TYPE_MIXED);
    // This must come after the mixed type is set: wells that share a type overwrite it, while
    // differing ones leave it standing.
    tubes.CopyCommon([](const CTubeInfo& t) { return t.GetSampleType(); },
                     [&](int v) { out.SetSampleType(v); });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.m_nTubeField; }, [&](int v) { out.m_nTubeField = v; });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.m_nRepeatNo; }, [&](int v) { out.m_nRepeatNo = v; });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.m_bProcessed; }, [&](int v) { out.m_bProcessed = v; });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.GetComments(); },
                     [&](const CString& v) { out.SetComments(v); });
    tubes.CopyCommon([](const CTubeInfo& t) { return t.m_nTubeIndex; }, [&](int v) { out.m_nTubeIndex = v; });
}

void MergeTargets(const SelectedTubes& tubes, CTubeInfo& out)
{
    // When the counts differ, no channel is merged and the result keeps the channels of a fresh
    // record.
    if (!tubes.SameTargetCount()) {
        return;
    }
    const int channels = tubes.First().GetTargetCount();
    // The channels must be set up before the loop, which dereferences GetTargetInfo for each index
    // without a null test.
    out.InitDyeChannel(channels);
    for (int channel = 0; channel < channels; ++channel) {
        CDyeTargetInfo& target = *out.GetTargetInfo(channel);
        // The four values are merged independently. Two wells with the same dye but different
        // targets on a channel give a result with the dye name filled in and the target name left
        // at its default.
        tubes.CopyCommon([channel](const CTubeInfo& t) { return t.GetSampleChannelSelectState(channel); },
                         [&](int v) { target.SetBeSelected(v); });
        tubes.CopyCommon([channel](const CTubeInfo& t) { return t.GetDyeName(channel); },
                         [&](const CString& v) { target.SetDyeName(v); });
        tubes.CopyCommon([channel](const CTubeInfo& t) { return t.GetTargetName(channel); },
                         [&](const CString& v) { target.SetTargetName(v); });
        tubes.CopyCommon([channel](const CTubeInfo& t) { return t.GetSampleDyeTargetColor(channel); },
                         [&](COLORREF v) { target.SetTargetColor(v); });
    }
}

void MergePatient(const SelectedTubes& tubes, CSampleInfo& out)
{
    // The two helpers take a pointer to a member, so one call names both the field to compare and
    // the field to fill. Another text or int member of CSampleInfo joins the merge with one more
    // line below.
    const auto text = [&](CString CSampleInfo::*field) {
        tubes.CopyCommon([field](const CTubeInfo& t) { return t.*field; },
                         [&](const CString& v) { out.*field = v; });
    };
    const auto number = [&](int CSampleInfo::*field) {
        tubes.CopyCommon([field](const CTubeInfo& t) { return t.*field; }, [&](int v) { out.*field = v; });
    };
    text(&CSampleInfo::m_strPatientID);
    text(&CSampleInfo::m_strClinicID);
    text(&CSampleInfo::m_strCaseID);
    text(&CSampleInfo::m_strPatientName);
    number(&CSampleInfo::m_nSex);
    number(&CSampleInfo::m_nAge);
    number(&CSampleInfo::m_nAgeUnit);
    text(&CSampleInfo::m_strAreaNo);
    text(&CSampleInfo::m_strRoomNo);
    text(&CSampleInfo::m_strBedNo);
    text(&CSampleInfo::m_strProposer);
    text(&CSampleInfo::m_strDepartment);
    text(&CSampleInfo::m_strHospital);
    text(&CSampleInfo::m_strCollectDate);
    text(&CSampleInfo::m_strApplyDate);
}

} // namespace

int CMySamPalteDlg::MergeSelectedTubes(CTubeInfo& out) const
{
    if (!m_pTubes) {
        return -1;
    }
    std::vector<const CTubeInfo*> selected;
    for (int well = 0; well < m_nTubeCount; ++well) {
        // Without a flag array no well counts as selected, and the call ends with 1 instead of an
        // error.
        if (m_pSelFlags && m_pSelFlags[well] != 0) {
            // The addresses stay valid for the whole merge, since nothing here rebuilds the record
            // array.
            selected.push_back(&m_pTubes[well]);
        }
    }
    if (selected.empty()) {
        return 1;
    }
    // The reset waits until a selection is certain, so that both early returns leave the caller's
    // record alone. It also clears leftovers that would otherwise pass for shared values.
    out = CTubeInfo();
    const SelectedTubes tubes(std::move(selected));
    MergeWellFields(tubes, out);
    MergeTargets(tubes, out);
    MergePatient(tubes, out);
    return 0;
}

#pragma once

#include "external/cyclonix/CDyeTargetInfo.h"
#include "external/cyclonix/CSampleInfo.h"
#include "external/cyclonix/CyclonixTypes.h"

#include <vector>

// One well of the plate: its sample (type, name, ID, patient) and one target record per dye channel.
class CTubeInfo : public CSampleInfo
{
public:
    enum eResetFlag
    {
        RESET_ALL = 0,    // everything but the index and the channel and dye layout
        RESET_SAMPLE = 1, // the sample: ResetInfo1 and ResetInfo2; label and flags stay
    };

    int m_nTubeIndex = 0; // 0-based, row * 12 + column
    int m_eSampleType = SAMPLE_TYPE_NONE;
    CString m_strTubeLabel;
    CString m_strTubeFlag;
    CString m_strSampleName;
    CString m_strSampleID;
    CString m_strComments;
    int m_nTubeField = 0; // the integer field of sample field id 4
    int m_nRepeatNo = 0;
    int m_bProcessed = 0;                    // the analysis has taken this well's data
    std::vector<CDyeTargetInfo> m_arrTarget; // index = channel, counted from 0

    CTubeInfo() = default;
    explicit CTubeInfo(int index) : m_nTubeIndex(index) {}

    int GetSampleType() const { return m_eSampleType; }
    void SetSampleType(int type) { m_eSampleType = type; }
    void SetTubeLabel(const CString& label) { m_strTubeLabel = label; }
    // "A1".."H12" from the well index; `columns` is the plate's column count.
    CString GetTubeLabel(int columns = kPlateColCount) const;
    CString GetTubeFlag() const { return m_strTubeFlag; }
    void SetTubeFlag(const CString& flag) { m_strTubeFlag = flag; }
    void SetSampleName(const CString& name) { m_strSampleName = name; }
    CString GetSampleName() const { return m_strSampleName; }
    void SetSampleID(const CString& id) { m_strSampleID = id; }
    CString GetSampleID() const { return m_strSampleID; }
    void SetComments(const CString& comments) { m_strComments = comments; }
    CString GetComments() const { return m_strComments; }
    CString GetRepeatNoString() const;

    int GetBeNoneSampleType() const { return m_eSampleType == SAMPLE_TYPE_NONE ? 1 : 0; }
    int GetBeUnknown() const { return m_eSampleType == SAMPLE_TYPE_UNKNOWN ? 1 : 0; }
    int GetBePositive() const { return m_eSampleType == SAMPLE_TYPE_POSITIVE ? 1 : 0; }
    int GetBeNegtive() const { return m_eSampleType == SAMPLE_TYPE_NEGATIVE ? 1 : 0; }
    // Standards and type 7 carry a quantity per target.
    int GetBeNeedDensity() const;

    // Target records, one per channel (channel numbers 1..n).
    void InitDyeChannel(int channelCount);
    int GetTargetCount() const { return static_cast<int>(m_arrTarget.size()); }
    CDyeTargetInfo* GetTargetInfo(int channel);
    const CDyeTargetInfo* GetTargetInfo(int channel) const;
    CDyeTargetInfo* FindTargetInfoByChannel(int channelNo);
    CString GetDyeName(int channel) const;
    CString GetTargetName(int channel) const;
    int GetSampleChannelSelectState(int channel) const;
    COLORREF GetSampleDyeTargetColor(int channel) const;
    void SetChannelSelectState(int channel, int state);

    // Judgement of the analysis results; internal controls are recognised by target name
    // (InternalControlNames.h). A well counts as amplified by its internal control when any
    // selected internal-control target is positive.
    int IsInternalControl(const CString& target) const;
    int IsExistInternalControl(int& amplified) const;
    int IsExistPositiveExceptICGene() const;
    // Every selected target positive (negative); 0 when no target is selected.
    int IsAllSelectedChannelPositive() const;
    int IsAllSelectedChannelNegative() const;

    // Quantities as text: known (set up) and calculated (analysis).
    CString GetDensityString(int channel, int digits) const;
    CString GetCalculatedDensityString(int channel, int digits) const;
    // Known quantities of the selected targets, "v1;v2;...".
    CString GetAllChannelDensityString(int digits = 8) const;
    void ResetChannelCalculatedDensity(int channel);
    // Forgets every Ct, Tm, negative flag and calculated quantity.
    void ResetResults();

    virtual void Reset(int flag);
    // Set-up fields: type, ID, target selection, target names, quantities and results.
    void ResetInfo1(int flag);
    // Sample name, comments and the patient part.
    void ResetInfo2(int flag);
};

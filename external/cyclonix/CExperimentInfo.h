#pragma once

#include "platform/CString.h"

#include <cstdint>

// The run information of one experiment: name, folder, operator, instrument and times.
class CExperimentInfo
{
public:
    CString m_strExpName;
    CString m_strFilePath; // the folder the data file is saved in
    CString m_strComments;
    CString m_strOperator;
    CString m_strInstrument;
    CString m_strInstrumentSN;
    int m_nLidHeater = 1; // lid heating switch
    float m_fLidTemp = 105.0f;
    int m_nThermalCtrl = 1; // thermal-control switch; on, as its check box starts ticked
    int m_nTotalSec = 0;
    int m_nHasRunSec = 0;
    int m_nRemainSec = 0;
    std::int64_t m_tStartTime = 0; // seconds since 1970, 0 = not started
    std::int64_t m_tEndTime = 0;

    void CopyExperiment(const CExperimentInfo* other);

    CString GetExpName() const { return m_strExpName; }
    void SetExpName(const CString& name) { m_strExpName = name; }
    CString GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& folder) { m_strFilePath = folder; }
    CString GetComments() const { return m_strComments; }
    void SetComments(const CString& comments) { m_strComments = comments; }
    CString GetOperator() const { return m_strOperator; }
    void SetOperator(const CString& name) { m_strOperator = name; }
    CString GetInstrument() const { return m_strInstrument; }
    void SetInstrument(const CString& name) { m_strInstrument = name; }
    CString GetInstrumentSN() const { return m_strInstrumentSN; }
    void SetInstrumentSN(const CString& sn) { m_strInstrumentSN = sn; }
    // Folder + name + ".qstd".
    CString GetSaveDataFileName() const;

    int GetTotalSec() const { return m_nTotalSec; }
    void SetTotalSec(int seconds) { m_nTotalSec = seconds; }
    int GetHasRunSec() const { return m_nHasRunSec; }
    void SetHasRunSec(int seconds) { m_nHasRunSec = seconds; }
    int GetRemainSec() const { return m_nRemainSec; }
    void SetRemainSec(int seconds) { m_nRemainSec = seconds; }

    void SetStartTime(std::int64_t seconds) { m_tStartTime = seconds; }
    void SetEndTime(std::int64_t seconds) { m_tEndTime = seconds; }
    std::int64_t GetStartTimeValue() const { return m_tStartTime; }
    std::int64_t GetEndTimeValue() const { return m_tEndTime; }
    // Display texts "%Y-%m-%d %H:%M:%S" in local time, empty when not set.
    CString GetStartTime() const;
    CString GetEndTime() const;
};

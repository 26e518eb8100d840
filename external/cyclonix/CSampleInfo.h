#pragma once

#include "platform/CString.h"

// The patient and sample details of one well.
class CSampleInfo
{
public:
    CString m_strPatientName;
    CString m_strPatientID;
    int m_nSex = 0;           // 0 not set, 1 male, 2 female
    int m_nAge = 0;           // 0 not set
    CString m_strCollectDate; // "%Y-%m-%d %H:%M:%S"
    CString m_strProposer;
    CString m_strDepartment;
    CString m_strCaseID;
    CString m_strBedNo;
    CString m_strHospital;
    CString m_strClinicID;
    CString m_strAreaNo;
    CString m_strRoomNo;
    CString m_strApplyDate;
    int m_nAgeUnit = 0;

    virtual ~CSampleInfo() = default;

    void SetPatientName(const CString& text) { m_strPatientName = text; }
    CString GetPatientName() const { return m_strPatientName; }
    void SetPatientID(const CString& text) { m_strPatientID = text; }
    CString GetPatientID() const { return m_strPatientID; }
    void SetSexuality(int sex) { m_nSex = sex; }
    int GetSexuality() const { return m_nSex; }
    // Text of the sex code in the current language; empty when not set.
    CString GetSexualityString() const;
    void SetAge(int age) { m_nAge = age; }
    int GetAge() const { return m_nAge; }
    CString GetAgeString() const;
    void SetCollectDate(const CString& text) { m_strCollectDate = text; }
    CString GetCollectDate() const { return m_strCollectDate; }
    // The date part of the collect date.
    CString GetCollectYMD() const;
    void SetProposer(const CString& text) { m_strProposer = text; }
    CString GetProposer() const { return m_strProposer; }
    void SetDepartment(const CString& text) { m_strDepartment = text; }
    CString GetDepartment() const { return m_strDepartment; }
    void SetCaseID(const CString& text) { m_strCaseID = text; }
    CString GetCaseID() const { return m_strCaseID; }
    void SetBedNo(const CString& text) { m_strBedNo = text; }
    CString GetBedNo() const { return m_strBedNo; }
    void SetHospital(const CString& text) { m_strHospital = text; }
    CString GetHospital() const { return m_strHospital; }
    void SetClinicID(const CString& text) { m_strClinicID = text; }
    CString GetClinicID() const { return m_strClinicID; }

    // Clears the patient part.
    void ResetSampleInfo();
};

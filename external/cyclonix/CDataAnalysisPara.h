#pragma once

#include "external/cyclonix/AnalysisParaRecords.h"

#include <vector>

// The analysis parameters of an experiment or project: amplification rows (one per
// dye and target; rows 0..n-1 are the channel rows in channel order) and one melt
// row per channel. The object owns its rows; copies are deep.
class CDataAnalysisPara
{
public:
    std::vector<tagAnaAmplifyPara*> m_arrAmplifyPara;
    std::vector<tagAnaMeltCurvePara*> m_arrMeltCurvePara;

    CDataAnalysisPara() = default;
    CDataAnalysisPara(const CDataAnalysisPara& other);
    CDataAnalysisPara& operator=(const CDataAnalysisPara& other);
    ~CDataAnalysisPara();

    void CopyFrom(const CDataAnalysisPara* other);
    bool operator==(const CDataAnalysisPara& other) const;

    int GetAmplifyParaCount() const { return static_cast<int>(m_arrAmplifyPara.size()); }
    tagAnaAmplifyPara* GetAmplifyParaBy(int index) const;
    tagAnaAmplifyPara* GetAmplifyParaByTarget(const CString& target, const CString& dye) const;
    tagAnaAmplifyPara* GetAmplifyParaByDye(const CString& dye) const;
    // Appends and takes the row over; a null row is ignored.
    void AddAmplifyPara(tagAnaAmplifyPara* row);
    void DeleteOneAmplifyPara(int index);
    // New rows get the defaults; -1 for a negative count.
    int SetAmplifyParaCount(int count);
    void RemoveAllAmplifyPara();

    int GetMeltCurveParaCount() const { return static_cast<int>(m_arrMeltCurvePara.size()); }
    tagAnaMeltCurvePara* GetMeltCurveParaBy(int index) const;
    void AddMeltCurvePara(tagAnaMeltCurvePara* row);
    // New rows get the defaults and their channel number; -1 for a negative count.
    int SetMeltCurveParaCount(int count);
    void RemoveAllMeltCurvePara();
};

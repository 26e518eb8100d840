#pragma once

#include "platform/CString.h"

// The analysis parameter rows, in the field order the program reads them.

// One amplification parameter row, identified by (strDye, strTarget). A row whose
// dye is exactly "MOT" belongs to the turbidity channel.
struct tagAnaAmplifyPara
{
    CString strTarget;
    CString strName2;
    int nChannelNo = 0;
    CString strDye;
    int nPara1 = 1;
    int bAutoBaseline = 1;
    int nBaselineStart = 3;
    int nBaselineEnd = 15;
    int nPara2 = 1;
    int nPara3 = 1;
    int nThresholdMode = 2; // 0 automatic, 1 manual from the normalized view, 2 manual from delta Rn
    double dNormThreshold = 0.1;
    double dDeltaRnThreshold = 1000.0;
    double dManualPara1 = 0.1;
    double dManualPara2 = 0.1;
    int nPara4 = 0;
    double dLimitPara = 7.0;
    double dCutOff = 50.0;

    bool operator==(const tagAnaAmplifyPara& other) const = default;
    bool IsTurbidityRow() const;
};

// One melt-peak row per channel.
struct tagAnaMeltCurvePara
{
    CString strChannelName;
    CString strName2;
    int nChannelNo = 1; // counted from 1
    CString strDye;
    double dMinTemp = 60.0;
    double dMaxTemp = 90.0;
    double dPeakThreshold = 10.0;

    bool operator==(const tagAnaMeltCurvePara& other) const = default;
};

// One curve filter: type 0 none, 1 median (window nParam1), 2 smoothing
// (nParam1 points forward, nParam2 backward), applied nTimes.
struct tagFilterItem
{
    int bEnable = 0;
    int nType = 0;
    int nTimes = 1;
    int nParam1 = 0;
    int nParam2 = 0;

    bool operator==(const tagFilterItem& other) const = default;
};

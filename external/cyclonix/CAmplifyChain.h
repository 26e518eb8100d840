#pragma once

#include "external/cyclonix/CBaselineFit.h"
#include "external/cyclonix/CCrosstalkCorrector.h"
#include "external/cyclonix/CCurveArray.h"

#include <array>
#include <span>
#include <vector>

// Processing of the amplification curves of a whole plate, from the raw readings to
// every curve code: 1 crosstalk-corrected, 2 median-filtered, 3 baseline drift removed
// (background level kept), 4 turbidity-corrected, 5 filtered, 6 normalized (dF/F0),
// 7 delta Rn, 9-11 log10 of 5-7. Every code is recomputed from the raw readings, so a
// changed parameter can never leave a stale stage behind. Undefined values are NaN.
class CAmplifyChain
{
public:
    static constexpr int kCodeCount = 12;

    struct BaselineWindow
    {
        bool bAuto = true;
        int nStart = 3;
        int nEnd = 15;
    };

    struct TurbidityCorrection
    {
        bool bUse = false;
        int nAheadCycle = 1;
        double dRatio = 0.0;
    };

    // Back to no crosstalk, filters, turbidity or baseline windows; the curve arrays keep
    // their memory for the next Process.
    void ClearSettings();
    // Dyes 0..dyeCount-1 of the corrector are corrected; later channels are copied.
    void SetCrosstalk(const CCrosstalkCorrector& corrector) { m_crosstalk = corrector; }
    void ClearFilters();
    void AddMedian(int window, int times);
    void AddSmoothing(int forward, int backward, int times);
    // channel < 0: the plate has no turbidity channel. judgeValue > 0 skips wells whose
    // turbidity rises by less than that fraction of its starting level.
    void SetTurbidityChannel(int channel, double judgeValue);
    void SetTurbidityCorrection(int channel, const TurbidityCorrection& correction);
    void SetBaselineWindow(int well, int channel, const BaselineWindow& window);

    // cycles: how many points of raw are collected (a run in progress has fewer). Curves
    // without any reading are left undefined (NaN) in every code and get no baseline.
    bool Process(const CCurveArray& raw, int cycles);

    int GetCycleCount() const { return m_nCycles; }
    // An empty array for codes without curves (8, 12, 13 and out of range).
    const CCurveArray& GetCurves(int code) const;
    // The baseline line of the filtered curve that delta Rn is measured from.
    const CBaselineFit& GetBaseline(int well, int channel) const;

private:
    struct FilterPass
    {
        bool bMedian;
        int nTimes;
        int nParam1;
        int nParam2;
    };

    // Copies the well's raw readings; false when none of its channels has any.
    bool ReadWell(const CCurveArray& raw, int well);
    void ProcessWell(int well);
    void CopyStage(int from, int to, int well, int channel);
    void ApplyFilters(std::span<double> curve, bool median) const;
    void RemoveDrift(int well, int channel);
    void CorrectTurbidity(int well, int channel);
    void MeasureFromBaseline(int well, int channel);
    void FillLogView(int code, int source, int well, int channel);
    const BaselineWindow& WindowOf(int well, int channel) const;

    CCrosstalkCorrector m_crosstalk;
    std::vector<FilterPass> m_filters;
    int m_nTurbidityChannel = -1;
    double m_dJudgeValue = 0.0;
    std::vector<TurbidityCorrection> m_turbidity;
    std::vector<std::vector<BaselineWindow>> m_windows;
    BaselineWindow m_defaultWindow;

    int m_nCycles = 0;
    std::array<CCurveArray, kCodeCount> m_codes;
    std::vector<CBaselineFit> m_baselines;
    std::vector<bool> m_hasData; // per well and channel: any reading at all
    CCurveArray m_empty;
    CBaselineFit m_noBaseline;
};

// The processing checked against real instrument runs (data/README.md).
#include "external/cyclonix/AnalysisParaRecords.h"
#include "external/cyclonix/CAmplifyChain.h"
#include "external/cyclonix/CCtFinder.h"
#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CMeltChain.h"

#include "InstrumentData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

namespace {

const std::string kDataDir = AMPLORA_TEST_DATA_DIR;

struct StandardCurve
{
    double dSlope = 0.0;
    double dIntercept = 0.0;
    double dRSquared = 0.0;
};

StandardCurve Fit(const std::vector<double>& x, const std::vector<double>& y)
{
    const double mx = std::accumulate(x.begin(), x.end(), 0.0) / x.size();
    const double my = std::accumulate(y.begin(), y.end(), 0.0) / y.size();
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    const double slope = sxy / sxx;
    return {slope, my - slope * mx, sxy * sxy / (sxx * syy)};
}

class StandardSeriesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_reactions = instrument::ReadAmplification(kDataDir + "/standards_two_fold_amplification.csv");
        ASSERT_EQ(m_reactions.size(), 24u);
        m_nCycles = static_cast<int>(m_reactions[0].values.size());
        CCurveArray raw(static_cast<int>(m_reactions.size()), 1, m_nCycles);
        for (int w = 0; w < raw.GetWellCount(); ++w) {
            std::copy(m_reactions[w].values.begin(), m_reactions[w].values.end(), raw.Curve(w, 0).begin());
        }
        // The application's default row and filter list: automatic baseline from cycle 3.
        m_chain.AddMedian(5, 1);
        m_chain.AddSmoothing(1, 3, 3);
        ASSERT_TRUE(m_chain.Process(raw, m_nCycles));
    }

    double Ct(int well, double threshold) const
    {
        return CCtFinder::FindCt(m_chain.GetCurves(7).Curve(well, 0), threshold);
    }

    std::vector<instrument::Reaction> m_reactions;
    int m_nCycles = 0;
    CAmplifyChain m_chain;
};

} // namespace

// One threshold line for the whole plate puts every Ct next to the instrument's own Cq.
TEST_F(StandardSeriesTest, CtAgreesWithTheInstrumentsCq)
{
    for (int w = 0; w < static_cast<int>(m_reactions.size()); ++w) {
        const instrument::Reaction& r = m_reactions[w];
        const double ct = Ct(w, 0.25);
        if (r.dInstrumentCq >= m_nCycles) {
            EXPECT_EQ(ct, 0.0) << r.strPosition << " has no template";
            EXPECT_EQ(CCtFinder::IsNegative(ct, m_nCycles, 50.0), 1);
        } else {
            EXPECT_NEAR(ct, r.dInstrumentCq, 0.1) << r.strPosition;
        }
    }
}

// The offsets of the Ct from the instrument's Cq, reaction by reaction, stay where the
// baseline rule put them before it learnt about curves that never level off (line 0.25).
TEST_F(StandardSeriesTest, OffsetsFromTheInstrumentsCqHoldSteady)
{
    const std::map<std::string, double> offsets = {
        {"A4", 0.056}, {"A5", 0.068}, {"A6", 0.060}, {"A7", 0.059}, {"A8", 0.058}, {"B1", 0.064},
        {"B2", 0.066}, {"B3", 0.058}, {"B4", 0.065}, {"B5", 0.053}, {"B6", 0.075}, {"B7", 0.059},
        {"B8", 0.079}, {"C1", 0.075}, {"C2", 0.075}, {"C3", 0.073}, {"C4", 0.062}, {"C5", 0.080},
        {"C6", 0.076}, {"C7", 0.074}, {"C8", 0.077}};
    int compared = 0;
    for (int w = 0; w < static_cast<int>(m_reactions.size()); ++w) {
        const auto found = offsets.find(m_reactions[w].strPosition);
        if (found == offsets.end()) {
            continue;
        }
        EXPECT_NEAR(Ct(w, 0.25) - m_reactions[w].dInstrumentCq, found->second, 0.05) << found->first;
        ++compared;
    }
    EXPECT_EQ(compared, 21);
}

// Anywhere in the exponential phase the efficiency comes out as the instrument's.
TEST_F(StandardSeriesTest, StandardCurveMatchesTheInstruments)
{
    for (double threshold : {0.1, 0.25, 0.5}) {
        std::vector<double> logQuantity, cts;
        for (int w = 0; w < static_cast<int>(m_reactions.size()); ++w) {
            if (m_reactions[w].strSampleType == "std") {
                logQuantity.push_back(std::log10(m_reactions[w].dQuantity));
                cts.push_back(Ct(w, threshold));
            }
        }
        const StandardCurve curve = Fit(logQuantity, cts);
        EXPECT_NEAR(curve.dSlope, -3.48, 0.05) << "threshold " << threshold;
        EXPECT_GT(curve.dRSquared, 0.998) << "threshold " << threshold;
        if (threshold == 0.25) {
            EXPECT_NEAR(curve.dIntercept, 40.77, 0.2);
            EXPECT_GT(curve.dRSquared, 0.999);
        }
    }
}

// The filter list's smoothing repeated as often as it may be: the real series keeps the
// instrument's standard curve (before, 100 repeats left R -0.55 and 70 % efficiency).
TEST(StandardSeriesSmoothingTest, StandardCurveHoldsHoweverOftenTheSmoothingRepeats)
{
    const std::vector<instrument::Reaction> reactions =
        instrument::ReadAmplification(kDataDir + "/standards_two_fold_amplification.csv");
    ASSERT_EQ(reactions.size(), 24u);
    const int cycles = static_cast<int>(reactions[0].values.size());
    CCurveArray raw(static_cast<int>(reactions.size()), 1, cycles);
    for (int w = 0; w < raw.GetWellCount(); ++w) {
        std::copy(reactions[w].values.begin(), reactions[w].values.end(), raw.Curve(w, 0).begin());
    }
    for (int times : {1, 3, 10, 30, 100, 1000}) {
        CAmplifyChain chain;
        chain.AddMedian(5, 1);
        chain.AddSmoothing(1, 3, times);
        ASSERT_TRUE(chain.Process(raw, cycles));
        std::vector<double> logQuantity, cts;
        for (int w = 0; w < raw.GetWellCount(); ++w) {
            const double ct = CCtFinder::FindCt(chain.GetCurves(7).Curve(w, 0), 0.25);
            if (reactions[w].strSampleType == "std") {
                logQuantity.push_back(std::log10(reactions[w].dQuantity));
                cts.push_back(ct);
            } else if (reactions[w].dInstrumentCq < cycles) {
                EXPECT_NEAR(ct, reactions[w].dInstrumentCq, 0.15)
                    << reactions[w].strPosition << " x" << times;
            }
        }
        const StandardCurve curve = Fit(logQuantity, cts);
        EXPECT_NEAR(curve.dSlope, -3.48, 0.05) << "x" << times;
        EXPECT_GT(curve.dRSquared, 0.999) << "x" << times;
    }
}

// With the default peak threshold every well with product gets the product's Tm,
// replicates agree, and the wells without product have none.
TEST(InstrumentMeltTest, DefaultPeakThresholdFindsTheProducts)
{
    const std::vector<instrument::Reaction> reactions = instrument::ReadMelt(kDataDir + "/evagreen_melt.csv");
    ASSERT_EQ(reactions.size(), 60u);
    std::map<std::string, double> cq; // the amplification run's Cq by channel run and well
    for (const instrument::Reaction& r :
         instrument::ReadAmplification(kDataDir + "/evagreen_amplification.csv")) {
        cq[r.strRun + "/" + r.strPosition] = r.dInstrumentCq;
    }
    const int wells = static_cast<int>(reactions.size());
    const int points = static_cast<int>(reactions[0].values.size());
    CCurveArray raw(wells, 1, points), temperatures(wells, 1, points);
    for (int w = 0; w < wells; ++w) {
        std::copy(reactions[w].values.begin(), reactions[w].values.end(), raw.Curve(w, 0).begin());
        std::copy(reactions[w].temperatures.begin(), reactions[w].temperatures.end(),
                  temperatures.Curve(w, 0).begin());
    }
    CMeltChain chain;
    chain.AddMedian(5, 1);
    ASSERT_TRUE(chain.Process(raw, temperatures, points));
    // The run melted from 35 degrees; its dye's broad shoulder around 60 degrees is left
    // out of the window as a lab would for this assay.
    const tagAnaMeltCurvePara defaults;
    auto tm = [&](int w) { return chain.FindTm(w, 0, 65.0, 95.0, defaults.dPeakThreshold); };
    std::map<std::string, std::vector<double>> replicates;
    for (int w = 0; w < wells; ++w) {
        const instrument::Reaction& r = reactions[w];
        const std::string name = r.strRun + " well " + r.strPosition + " (" + r.strSampleType + ")";
        const int number = std::stoi(r.strPosition);
        if (r.strRun.find("_FAM") == std::string::npos) {
            EXPECT_TRUE(std::isnan(tm(w))) << name << ": nothing melts in this channel";
        } else if (cq.at(r.strRun + "/" + r.strPosition) <= 0.0) {
            EXPECT_TRUE(std::isnan(tm(w))) << name << ": no amplification, no product";
        } else if (number == 46) {
            EXPECT_LT(tm(w), 78.0) << name << ": primer dimers melt below the product";
        } else if (r.strSampleType != "ntc") {
            EXPECT_GT(tm(w), 80.0) << name;
            EXPECT_LT(tm(w), 86.0) << name;
        }
        if ((number >= 37 && number <= 42) || (number >= 85 && number <= 90)) {
            if (r.strRun.find("_FAM") != std::string::npos) {
                replicates[number <= 42 ? "37" : "85"].push_back(tm(w));
            }
        }
    }
    for (const auto& [first, values] : replicates) {
        ASSERT_EQ(values.size(), 6u);
        const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
        // As far apart as the independent reference has them (82.95 to 84.01 in wells 37 to 42).
        for (double value : values) {
            EXPECT_NEAR(value, mean, 0.6) << "replicates from well " << first;
        }
    }
}

namespace {

// Tm per "run/position" from the reference script beside the data (empty: no peak).
std::map<std::string, std::string> ReferenceTms(double low, double high)
{
    const std::string command = "/usr/bin/python3 " + kDataDir + "/melt_reference.py " + kDataDir +
                                "/evagreen_melt.csv " + std::to_string(low) + " " + std::to_string(high);
    std::map<std::string, std::string> tms;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return tms;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::vector<std::string> fields = instrument::SplitFields(line, ',');
        if (fields.size() >= 2) {
            tms[fields[0] + "/" + fields[1]] =
                fields.size() > 2 ? fields[2].substr(0, fields[2].find('\n')) : "";
        }
    }
    pclose(pipe);
    return tms;
}

// The run's melts in wells 0.., channel 1, fed point by point as whole-number counts
// the way a run feeds them, or with their decimals as an import sets them.
std::vector<double> RunPathTms(const std::vector<instrument::Reaction>& reactions, bool wholeCounts)
{
    CExperimentData doc;
    doc.InitDyeChannelInfo({u"FAM"}, {RGB(0, 0, 255)});
    const int wells = static_cast<int>(reactions.size());
    const std::size_t points = reactions[0].values.size();
    if (wholeCounts) {
        for (std::size_t i = 0; i < points; ++i) {
            std::vector<unsigned int> counts(wells);
            for (int w = 0; w < wells; ++w) {
                counts[w] = static_cast<unsigned int>(std::lround(reactions[w].values[i]));
            }
            doc.AddMeltFluOriginalData(counts.data(), wells, 1, reactions[0].temperatures[i]);
        }
    } else {
        for (int w = 0; w < wells; ++w) {
            doc.SetMeltRawData(w, 0, reactions[w].values, reactions[w].temperatures);
        }
    }
    std::vector<double> tms;
    if (doc.ProcessMeltFluData() == 0) {
        return tms;
    }
    for (int w = 0; w < wells; ++w) {
        tms.push_back(doc.GetTubeInfoAt(w)->GetTargetInfo(0)->m_dTm1);
    }
    return tms;
}

} // namespace

// The run's melts with the document's default melt row (60 to 90 degrees, threshold 10):
// every product well gets the Tm an independent spline computation finds (within 0.15
// degrees on the readings with their decimals; within 0.3 on whole counts, but for the four
// weak products whose counts cannot place their fall that closely, see the README); ties of
// whole counts do not pin the tops to half degrees; wells without amplification get none,
// and no well gets the top of the dye's hump.
TEST(InstrumentMeltTest, RunPathMatchesAnIndependentTm)
{
    const std::vector<instrument::Reaction> reactions = instrument::ReadMelt(kDataDir + "/evagreen_melt.csv");
    ASSERT_EQ(reactions.size(), 60u);
    std::map<std::string, double> cq;
    for (const instrument::Reaction& r :
         instrument::ReadAmplification(kDataDir + "/evagreen_amplification.csv")) {
        cq[r.strRun + "/" + r.strPosition] = r.dInstrumentCq;
    }
    const tagAnaMeltCurvePara defaults;
    const std::map<std::string, std::string> reference = ReferenceTms(defaults.dMinTemp, defaults.dMaxTemp);
    ASSERT_EQ(reference.size(), 60u) << "the reference needs /usr/bin/python3 with numpy and scipy";
    for (bool wholeCounts : {true, false}) {
        // Rounding by up to half a count leaves these products' falls undecided by more than
        // 0.3 degree (well 39: two curves with the same counts have reference Tms 0.67 apart).
        const std::map<std::string, double> countLimited = {{"Amp Step 3_FAM/39", 0.55},
                                                            {"Amp Step 3_FAM/7", 0.42},
                                                            {"Amp Step 3_FAM/4", 0.38},
                                                            {"Amp Step 3_FAM/87", 0.36}};
        const std::vector<double> tms = RunPathTms(reactions, wholeCounts);
        ASSERT_EQ(tms.size(), reactions.size());
        int tops = 0, onHalfDegrees = 0;
        for (std::size_t w = 0; w < reactions.size(); ++w) {
            const instrument::Reaction& r = reactions[w];
            const std::string key = r.strRun + "/" + r.strPosition;
            const std::string name =
                key + " (" + r.strSampleType + (wholeCounts ? ", whole counts)" : ", decimals)");
            const bool amplified = r.strRun.find("_FAM") != std::string::npos && cq.at(key) > 0.0;
            if (!amplified) {
                EXPECT_EQ(tms[w], 0.0) << name << ": no amplification, no product";
            } else if (r.strSampleType == "ntc") {
                // Amplified controls: primer dimers (46), traces of product (93, 94); never the
                // top of the dye's own hump at the window's lower edge.
                EXPECT_TRUE(tms[w] == 0.0 || tms[w] > 70.0) << name << ": " << tms[w];
            } else {
                ASSERT_FALSE(reference.at(key).empty()) << name;
                const auto limited = countLimited.find(key);
                const double tolerance =
                    !wholeCounts ? 0.15 : (limited != countLimited.end() ? limited->second : 0.3);
                EXPECT_NEAR(tms[w], std::stod(reference.at(key)), tolerance) << name;
                ++tops;
                onHalfDegrees += std::fabs(2.0 * tms[w] - std::round(2.0 * tms[w])) < 1e-6 ? 1 : 0;
            }
        }
        EXPECT_LT(onHalfDegrees * 4, tops) << (wholeCounts ? "whole counts" : "decimals");
    }
}

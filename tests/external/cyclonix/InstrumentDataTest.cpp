// The processing checked against real instrument runs (data/README.md).
#include "external/cyclonix/CAmplifyChain.h"
#include "external/cyclonix/CCtFinder.h"
#include "external/cyclonix/CMeltChain.h"

#include "InstrumentData.h"

#include <gtest/gtest.h>

#include <cmath>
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
        for (int w = 0; w < raw.GetWellCount(); ++w)
            std::copy(m_reactions[w].values.begin(), m_reactions[w].values.end(), raw.Curve(w, 0).begin());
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

// Anywhere in the exponential phase the efficiency comes out as the instrument's.
TEST_F(StandardSeriesTest, StandardCurveMatchesTheInstruments)
{
    for (double threshold : {0.1, 0.25, 0.5}) {
        std::vector<double> logQuantity, cts;
        for (int w = 0; w < static_cast<int>(m_reactions.size()); ++w)
            if (m_reactions[w].strSampleType == "std") {
                logQuantity.push_back(std::log10(m_reactions[w].dQuantity));
                cts.push_back(Ct(w, threshold));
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

// Replicates of one product melt at one temperature; the wells without product have no peak.
TEST(InstrumentMeltTest, ReplicatesShareOneMeltingTemperature)
{
    const std::vector<instrument::Reaction> reactions = instrument::ReadMelt(kDataDir + "/evagreen_melt.csv");
    ASSERT_EQ(reactions.size(), 60u);
    const int points = static_cast<int>(reactions[0].values.size());
    CCurveArray raw(30, 1, points), temperatures(30, 1, points);
    for (int w = 0; w < 30; ++w) { // the first 30 rows are the EvaGreen (FAM) channel
        std::copy(reactions[w].values.begin(), reactions[w].values.end(), raw.Curve(w, 0).begin());
        std::copy(reactions[w].temperatures.begin(), reactions[w].temperatures.end(),
                  temperatures.Curve(w, 0).begin());
    }
    CMeltChain chain;
    chain.AddMedian(5, 1);
    ASSERT_TRUE(chain.Process(raw, temperatures, points));
    // This run's product changes the fluorescence little: its peaks reach about 0.7 %/degree.
    auto tm = [&](int w) {
        return CMeltChain::FindTm(chain.GetTemperatures(w), chain.GetCurves(14).Curve(w, 0), 70.0, 92.0, 0.3);
    };
    std::map<std::string, std::vector<double>> groups{{"37", {}}, {"85", {}}};
    for (int w = 0; w < 30; ++w) {
        const std::string& position = reactions[w].strPosition;
        const int number = std::stoi(position);
        if (number >= 37 && number <= 42)
            groups["37"].push_back(tm(w));
        if (number >= 85 && number <= 90)
            groups["85"].push_back(tm(w));
        if (position == "9" || position == "10" || position == "45") {
            EXPECT_TRUE(std::isnan(tm(w))) << "no-template well " << position;
        }
    }
    for (const auto& [first, values] : groups) {
        ASSERT_EQ(values.size(), 6u);
        const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
        EXPECT_GT(mean, 82.0);
        EXPECT_LT(mean, 86.0);
        for (double value : values)
            EXPECT_NEAR(value, mean, 0.5) << "replicates from well " << first;
    }
}

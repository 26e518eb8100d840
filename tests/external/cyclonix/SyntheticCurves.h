#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

// Curves with known answers for the processing tests.
namespace synthetic {

struct Amplification
{
    double dBackground = 5000.0;
    double dDrift = 0.0; // per cycle
    double dAmplitude = 10000.0;
    double dMidpoint = 25.0;
    double dSlope = 1.6; // logistic scale in cycles
    double dNoise = 0.0;
    unsigned nSeed = 1;
};

inline double Logistic(const Amplification& a, double cycle)
{
    return a.dAmplitude / (1.0 + std::exp(-(cycle - a.dMidpoint) / a.dSlope));
}

// Where the pure logistic part crosses `threshold`.
inline double ExactCrossing(const Amplification& a, double threshold)
{
    return a.dMidpoint - a.dSlope * std::log(a.dAmplitude / threshold - 1.0);
}

inline std::vector<double> Curve(const Amplification& a, int cycles)
{
    std::mt19937 random(a.nSeed);
    std::normal_distribution<double> noise(0.0, a.dNoise > 0.0 ? a.dNoise : 1.0);
    std::vector<double> values(cycles);
    for (int k = 1; k <= cycles; ++k) {
        values[k - 1] =
            a.dBackground + a.dDrift * k + Logistic(a, k) + (a.dNoise > 0.0 ? noise(random) : 0.0);
    }
    return values;
}

// An assay whose efficiency falls as its product builds up, ds/dk = r s / (1 + s / K):
// exponential at efficiency E (r = ln(1 + E)) while s << K, then a steady rise of about
// r K per cycle that never levels off. A dilution only shifts the curve, by ln(fold) / r.
struct SlowAssay
{
    double dBackground = 5000.0;
    double dDrift = 4.0;
    double dEfficiency = 0.6;
    double dCapacity = 10000.0; // K
    double dOnset = 15.0;       // the cycle at which the product reaches dOnsetLevel
    double dOnsetLevel = 60.0;
    double dNoise = 15.0;
    unsigned nSeed = 1;

    double Rate() const { return std::log(1.0 + dEfficiency); }
    // Cycle at which the product reaches `level`: ln s + s / K grows by r per cycle.
    double Crossing(double level) const
    {
        return dOnset + (std::log(level / dOnsetLevel) + (level - dOnsetLevel) / dCapacity) / Rate();
    }
    double Product(double cycle) const
    {
        const double target = std::log(dOnsetLevel) + dOnsetLevel / dCapacity + Rate() * (cycle - dOnset);
        double s = std::min(std::exp(target), dCapacity * std::max(target, 1.0));
        for (int i = 0; i < 60; ++i) { // Newton on ln s + s / K = target
            const double next = s - (std::log(s) + s / dCapacity - target) / (1.0 / s + 1.0 / dCapacity);
            s = next > 0.0 ? next : s / 10.0;
        }
        return s;
    }
};

inline std::vector<double> SlowCurve(const SlowAssay& a, int cycles)
{
    std::mt19937 random(a.nSeed);
    std::normal_distribution<double> noise(0.0, a.dNoise > 0.0 ? a.dNoise : 1.0);
    std::vector<double> values(cycles);
    for (int k = 1; k <= cycles; ++k) {
        values[k - 1] = a.dBackground + a.dDrift * k + a.Product(k) + (a.dNoise > 0.0 ? noise(random) : 0.0);
    }
    return values;
}

struct Melt
{
    double dTm = 82.0;
    double dWidth = 0.8; // logistic scale in degrees
    double dProduct = 7000.0;
    double dBackground = 3000.0;
    double dQuench = 20.0; // background loss per degree
    double dNoise = 0.0;
    unsigned nSeed = 7;
};

inline std::vector<double> MeltCurve(const Melt& m, const std::vector<double>& temperatures)
{
    std::mt19937 random(m.nSeed);
    std::normal_distribution<double> noise(0.0, m.dNoise > 0.0 ? m.dNoise : 1.0);
    std::vector<double> values;
    for (double t : temperatures) {
        values.push_back(m.dBackground - m.dQuench * (t - temperatures.front()) +
                         m.dProduct / (1.0 + std::exp((t - m.dTm) / m.dWidth)) +
                         (m.dNoise > 0.0 ? noise(random) : 0.0));
    }
    return values;
}

inline std::vector<double> Temperatures(double first, double step, int points)
{
    std::vector<double> values(points);
    for (int i = 0; i < points; ++i) {
        values[i] = first + step * i;
    }
    return values;
}

} // namespace synthetic

#pragma once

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
    for (int k = 1; k <= cycles; ++k)
        values[k - 1] =
            a.dBackground + a.dDrift * k + Logistic(a, k) + (a.dNoise > 0.0 ? noise(random) : 0.0);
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
    for (double t : temperatures)
        values.push_back(m.dBackground - m.dQuench * (t - temperatures.front()) +
                         m.dProduct / (1.0 + std::exp((t - m.dTm) / m.dWidth)) +
                         (m.dNoise > 0.0 ? noise(random) : 0.0));
    return values;
}

inline std::vector<double> Temperatures(double first, double step, int points)
{
    std::vector<double> values(points);
    for (int i = 0; i < points; ++i)
        values[i] = first + step * i;
    return values;
}

} // namespace synthetic

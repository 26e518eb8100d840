#pragma once

#include <map>
#include <string>
#include <vector>

// Reference values computed independently by numpy and scipy (reference_fits.py, run by
// Debian's /usr/bin/python3) on the same points the tests give the library.
struct tagReferenceCase
{
    std::string name;
    // poly, exp, ln, power, lstsq, logistic or invlogistic.
    std::string kind;
    // Number of coefficients (poly) or of design-matrix columns (lstsq); 0 otherwise.
    int parameter = 0;
    // For lstsq the design matrix, row by row.
    std::vector<double> x;
    std::vector<double> y;
};

struct tagReference
{
    // 1 - SSE / SST of the reference fit.
    double index = 0.0;
    std::vector<double> coef;
    // Linear fits: the condition number of the normal matrix. Logistic fits: the four
    // start parameters, then the standard error of each fitted parameter.
    std::vector<double> extras;
};

// One run of the reference script for all cases, keyed by case name. Fails the calling
// test (and returns what it has) when the script cannot be run.
std::map<std::string, tagReference> ComputeReferences(const std::vector<tagReferenceCase>& cases);

// Relative error bound of a linear least-squares solution through the normal equations:
// elimination loses about cond(XᵀX) times the machine precision, with a safety factor of
// 100 for the sums that form the matrix.
double NormalEquationTolerance(double conditionNumber);

// The points of one curve of the real dilution series in data/ (cycles 1 to 40).
struct tagDilutionCurve
{
    double quantity = 0.0;
    std::vector<double> cycles;
    std::vector<double> fluorescence;
};
std::vector<tagDilutionCurve> LoadDilutionSeries();

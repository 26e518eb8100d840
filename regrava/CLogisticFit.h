#pragma once

#include "regrava/CLeastSquare.h"
#include "regrava/RegravaExport.h"

namespace regrava {
struct tagFitPoints;
struct tagLogisticModel;
} // namespace regrava

// Four-parameter logistic fit y = Ymin + (Ymax - Ymin) / (1 + (x / Xo)^P). The parameters
// are four doubles in the order Ymin, Ymax, Xo, P. The fit starts from a straight line
// through linearised points and improves the parameters by least-squares steps with a
// search over step lengths, measured by the relative index 1 - SSE / SST. Copies share
// no arrays.
class REGRAVA_API CLogisticFit : public CLeastSquare
{
public:
    CLogisticFit();
    CLogisticFit(const CLogisticFit& source);
    CLogisticFit& operator=(const CLogisticFit& source);
    // Not virtual: the derived fit adds its own virtual destructor, and a fit is never
    // deleted through this class.
    ~CLogisticFit();

protected:
    // The virtual functions keep this order: it is the layout callers were built against.
    virtual int InputXY(double* x, double* y);
    virtual int LnXLogistY();
    virtual double FunctionValue(double x);
    virtual double PartialYmin(double x);
    virtual double PartialYmax(double x);
    virtual double PartialXo(double x);
    virtual double PartialP(double x);
    virtual int FormCYMatrix();
    virtual double Residual(double* p);
    virtual double RelativeIndex(double* p);
    // One explicit weighted Gauss-Newton step from the current parameters, times step,
    // into dst (4). 1, or 0 when an allocation or a matrix operation fails.
    virtual int IterParam(double step, double* dst);

public:
    // Fits n points. p holds start parameters on entry (all four 0: computed from a line
    // through the linearised points) and the fitted ones on return; maxIter 0 means 10000
    // passes, a negative maxIter none. Returns the best relative index, 0 when a work array
    // cannot be allocated, the Jacobian cannot be formed or the start line cannot be fitted
    // (fewer than two distinct x); p is untouched then. The start line places the
    // asymptotes 0.1 below the smallest and 1 above the largest y, in the units of y: for
    // curves whose whole rise is about 1 that start is far off and the passes may stall
    // short of the optimum; give start parameters for such data.
    virtual double LogisticFitSol(double* x, double* y, double* p, int n, int maxIter);

protected:
    // Sets Xo and P from the start line z = c0 + c1 w; false when they cannot be.
    using StartRule = bool (*)(double c0, double c1, double& xo, double& power);

    // model: the fit's own model, evaluated in fused sweeps, when the object is exactly the
    // class that passes it; null makes every evaluation a call of the virtual hooks, for
    // classes derived from outside that override some of them.
    double FitFromStart(double* x, double* y, double* p, int n, int maxIter, StartRule startRule,
                        const regrava::tagLogisticModel* model);
    regrava::tagFitPoints Points() const;
    // Residual starts the weights over from the identity on every call.
    void ResetWeights();
    double TotalSquares(double tinyTotal) const;

    double* m_pX;
    double* m_pY;
    double* m_pZ;
    double* m_pLnX;
    double* m_pJacobian;
    double* m_pResidual;
    double* m_pParam;
    // The weights, the diagonal of the n x n weight matrix (its only non-zero elements): n.
    double* m_pWeight;
    double m_dYmin;
    double m_dYmax;
    double m_dMeanY;
    double m_dBestIndex;
    int m_n;
    double m_dTiny;

private:
    // What the passes of one fit share: the model, its SST, the step and the trial.
    struct tagPassContext
    {
        const regrava::tagLogisticModel* model;
        double sst;
        double* step;
        double* trial;
        double firstFactorIndex = 0.0;
        bool firstFactorRated = false;
    };

    int StartParameters(double* p, StartRule startRule);
    bool JacobianArrays();
    bool SolveStep(const regrava::tagLogisticModel* model, double* step);
    double RateTrial(const tagPassContext& pass, double* trial, double floor);
    double SearchStepFactor(tagPassContext& pass, double ratio, double start, double& factor);
    void WeighColumns(double* transposed) const;
    void FreeFitArrays();
    void CopyFitArrays(const CLogisticFit& source);
    void CopyScalars(const CLogisticFit& source);
};

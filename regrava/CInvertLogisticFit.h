#pragma once

#include "regrava/CLogisticFit.h"
#include "regrava/RegravaExport.h"

// Logistic fit in ln x: y = Ymin + (Ymax - Ymin) / (1 + e^-(P ln x + Xo)), with Xo the
// intercept and P the slope. Parameters, start and steps as in `CLogisticFit`.
class REGRAVA_API CInvertLogisticFit : public CLogisticFit
{
public:
    CInvertLogisticFit();
    CInvertLogisticFit(const CInvertLogisticFit& source);
    CInvertLogisticFit& operator=(const CInvertLogisticFit& source);

protected:
    int LnXLogistY() override;
    double FunctionValue(double x) override;
    double PartialYmin(double x) override;
    double PartialYmax(double x) override;
    double PartialXo(double x) override;
    double PartialP(double x) override;
    int FormCYMatrix() override;
    double Residual(double* p) override;
    double RelativeIndex(double* p) override;

public:
    double LogisticFitSol(double* x, double* y, double* p, int n, int maxIter) override;
    virtual ~CInvertLogisticFit();
};

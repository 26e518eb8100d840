// A program built only against the installed Regrava headers and library.
#include <regrava/Regrava.h>

#include <cmath>
#include <cstdio>

int main()
{
    double x[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    double y[12];
    for (int i = 0; i < 12; ++i) {
        // A curve rising from 0.2 towards 3.2; at x = 6 the power is 1 and y is 0.2 + 3 / 2 = 1.7,
        // the midpoint that p[2] must find.
        y[i] = 0.2 + 3.0 / (1.0 + std::pow(x[i] / 6.0, -4.0));
    }
    double p[4] = {0, 0, 0, 0};
    CLogisticFit logistic;
    const double index = logistic.LogisticFitSol(x, y, p, 12, 0);

    double line[2];
    CFitting fitting;
    const double r2 = fitting.SolutionCLEG(x, y, line, 12, 2);

    std::printf("index %.9f Ymin %.6f Ymax %.6f Xo %.6f P %.6f line R2 %.6f\n", index, p[0], p[1], p[2], p[3],
                r2);
    // A straight line follows an S-shaped curve only in part, so its R2 must lie strictly between
    // 0.5 and 1.
    const bool fitted = std::fabs(index - 1.0) < 1e-9 && std::fabs(p[2] - 6.0) < 1e-6 && r2 > 0.5 && r2 < 1.0;
    return fitted ? 0 : 1;
}

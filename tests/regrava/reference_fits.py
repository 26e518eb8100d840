#!/usr/bin/python3
"""Reference values for the fitting tests, computed with numpy and scipy.

Input (file named on the command line): blocks of three lines,
    <name> <kind> <parameter>
    <x values>
    <y values>
with kind poly (parameter: number of coefficients), exp, ln, power, lstsq
(parameter: number of columns; the x line holds the design matrix row by row),
logistic and invlogistic (the least-squares optimum, found by scipy), or
logistic-steps and invlogistic-steps (a numpy run of the fit's own steps: start line,
Gauss-Newton passes, step-factor searches and stopping rule).

Output, one line per case:
    <name> <index> <count> <coefficients...> <count> <extras...>
index is 1 - SSE/SST. Extras: for linear fits the condition number of the normal
matrix; for logistic fits the start parameters (from a straight line through the
linearised points), for the optimum followed by the standard error of each
fitted parameter.
"""
import sys

import numpy as np
from scipy.optimize import least_squares


def index_of(y, predicted):
    sse = float(np.sum((predicted - y) ** 2))
    sst = float(np.sum((y - np.mean(y)) ** 2))
    return 1.0 - sse / sst


def line_fit(u, v, m):
    design = np.vander(u, m, increasing=True)
    coef, *_ = np.linalg.lstsq(design, v, rcond=None)
    return coef, index_of(v, design @ coef), np.linalg.cond(design.T @ design)


def poly(x, y, m):
    coef, index, cond = line_fit(x, y, m)
    return index, list(coef), [cond]


def transformed(u, v, exponentiate):
    (c0, c1), index, cond = line_fit(u, v, 2)
    return index, [np.exp(c0) if exponentiate else c0, c1], [cond]


def lstsq(x, y, m):
    design = np.array(x).reshape(-1, m)
    coef, *_ = np.linalg.lstsq(design, y, rcond=None)
    return index_of(y, design @ coef), list(coef), [np.linalg.cond(design.T @ design)]


def slope_factor(b):
    """b / (1 + b)^2, with its limit 0 where b overflowed."""
    inverse = 1.0 / b
    return np.where(b > 1.0, inverse / (1.0 + inverse) ** 2, b / (1.0 + b) ** 2)


class LogisticSteps:
    """The fit's own algorithm, written again in numpy: a straight line through the
    linearised points gives the start; each pass solves J d ~ r by least squares, tries
    the factors 2, 1, ..., 2^-8 and 2, 4, ..., 1024 on d, and takes the best strictly
    better one (a tie to the halving factors); the first pass always moves; a later
    pass without a strictly better trial ends the fit."""

    def __init__(self, x, y, inverted):
        self.x, self.y, self.inverted = x, y, inverted
        sst = float(np.sum((y - np.mean(y)) ** 2))
        self.sst = sst if sst != 0.0 else (1e-7 if inverted else 1e-10)

    def model(self, p, x):
        if self.inverted:
            log_x = np.log(np.where(x <= 0.0, 1e-6, x))
            return p[0] + (p[1] - p[0]) / (1.0 + np.exp(-(p[3] * log_x + p[2])))
        return p[0] + (p[1] - p[0]) / (1.0 + (x / p[2]) ** p[3])

    def jacobian(self, p):
        x = self.x
        if self.inverted:
            log_x = np.log(np.where(x <= 0.0, 1e-6, x))
            e = np.exp(-(p[3] * log_x + p[2]))
            d = (p[1] - p[0]) * slope_factor(e)
            return np.column_stack([1.0 - 1.0 / (1.0 + e), 1.0 / (1.0 + e), d, d * log_x])
        b = (x / p[2]) ** p[3]
        ratio = np.where(x <= 0.0, 1e-10, x) / p[2]
        tiny_b = ratio ** p[3]
        return np.column_stack([
            1.0 - 1.0 / (1.0 + b),
            1.0 / (1.0 + b),
            (p[1] - p[0]) * slope_factor(tiny_b) * p[3] / p[2],
            np.log(ratio) * slope_factor(tiny_b) * (p[0] - p[1]),
        ])

    def index(self, p):
        return 1.0 - float(np.sum((self.model(p, self.x) - self.y) ** 2)) / self.sst

    def start(self):
        x, y = self.x, self.y
        low, high = np.min(y) - 0.1, np.max(y) + 1.0
        if self.inverted:
            z = np.log((high - y) / (y - low))
            w = np.log(np.where(x <= 0.0, 0.001, x))
        else:
            z = np.log((y - low) / (high - y))
            w = np.log(np.where(x <= 0.0, 1e-10, x))
        c1, c0 = np.polyfit(w, z, 1)
        if self.inverted:
            return np.array([low, high, -c0, -c1])
        return np.array([low, high, np.exp(-c0 / c1), -c1])

    def search(self, p, d, start, ratio):
        best, best_factor, factor = start, 2.0, 2.0
        for _ in range(10):
            value = self.index(p + factor * d)
            if value > best:
                best, best_factor = value, factor
            factor *= ratio
        return best, best_factor

    def fit(self):
        p = self.start()
        best = self.index(p)
        d = np.zeros(4)
        chosen = 0.0
        for i in range(10000):
            start = best
            j = self.jacobian(p)
            r = self.y - self.model(p, self.x)
            try:
                step = np.linalg.solve(j.T @ j, j.T @ r)
                if np.all(np.isfinite(step)):
                    d = step
            except np.linalg.LinAlgError:
                pass
            halving = self.search(p, d, start, 0.5)
            doubling = self.search(p, d, start, 2.0)
            chosen, factor = doubling if doubling[0] > halving[0] else halving
            if i > 0 and not chosen > best:
                break
            best = chosen
            p = p + factor * d
        return chosen, list(p), list(self.start())


def logistic(x, y, inverted):
    """The least-squares optimum from the same start, by Levenberg-Marquardt."""
    steps = LogisticSteps(x, y, inverted)
    start = steps.start()
    fit = least_squares(lambda p: steps.model(p, x) - y, start, jac=steps.jacobian,
                        method="lm", xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=100000)
    p = fit.x
    residuals = steps.model(p, x) - y
    dof = max(len(x) - 4, 1)
    j = steps.jacobian(p)
    covariance = np.linalg.pinv(j.T @ j) * float(residuals @ residuals) / dof
    errors = np.sqrt(np.abs(np.diag(covariance)))
    return steps.index(p), list(p), list(start) + list(errors)


def run(kind, parameter, x, y):
    if kind == "poly":
        return poly(x, y, parameter)
    if kind == "exp":
        return transformed(x, np.log(y), True)
    if kind == "ln":
        return transformed(np.log(x), y, False)
    if kind == "power":
        return transformed(np.log(x), np.log(y), True)
    if kind == "lstsq":
        return lstsq(x, y, parameter)
    with np.errstate(all="ignore"):
        if kind in ("logistic", "invlogistic"):
            return logistic(x, y, kind == "invlogistic")
        if kind in ("logistic-steps", "invlogistic-steps"):
            return LogisticSteps(x, y, kind == "invlogistic-steps").fit()
    raise ValueError(kind)


def numbers(line):
    return np.array([float(v) for v in line.split()])


def main(path):
    lines = open(path).read().splitlines()
    for k in range(0, len(lines) - 2, 3):
        name, kind, parameter = lines[k].split()
        index, coef, extras = run(kind, int(parameter), numbers(lines[k + 1]), numbers(lines[k + 2]))
        fields = [name, repr(float(index)), str(len(coef))] + [repr(float(c)) for c in coef]
        fields += [str(len(extras))] + [repr(float(e)) for e in extras]
        print(" ".join(fields))


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/python3
"""Times Regrava's four-parameter logistic fit against scipy's curve_fit on the same 96
amplification curves of 45 cycles (data/logistic_curves.csv), in the same run.

    /usr/bin/python3 bench/regrava_logistic.py [build/bench/bench_regrava_logistic]
    /usr/bin/python3 bench/regrava_logistic.py --write-curves   # regenerates the curves

curve_fit gets the same start as Regrava (the straight line through the linearised
points) and the same model, once with its analytic Jacobian and once as it is usually
called, with finite differences. Prints the median wall and CPU time per fit of each (CPU
time is what a fit costs when other programs share the core), the ratios, and how the sums of
squared residuals compare curve by curve.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import curve_fit

HERE = os.path.dirname(os.path.abspath(__file__))
CURVES = os.path.join(HERE, "data", "logistic_curves.csv")
WELLS, CYCLES = 96, 45


def write_curves():
    """A plate of rising curves: drifting baseline, plateaus and slopes that vary, halfway
    points from cycle 16 to 31, reading noise. Logistic in the cycle, so the four-parameter
    model in x / Xo fits them closely but not exactly."""
    rng = np.random.default_rng(46)
    k = np.arange(1, CYCLES + 1, dtype=float)
    with open(CURVES, "w") as out:
        out.write("# 96 amplification curves of 45 cycles for the logistic fit benchmark"
                  " (bench/regrava_logistic.py --write-curves).\n")
        for w in range(WELLS):
            midpoint = 16.0 + (w % 12) * 1.3 + (w // 12) * 0.2
            plateau = 9000.0 * rng.uniform(0.8, 1.2)
            width = rng.uniform(1.4, 2.0)
            y = 3000.0 + 4.0 * k + plateau / (1.0 + np.exp(-(k - midpoint) / width))
            y += rng.normal(0.0, 20.0, CYCLES)
            out.write(",".join("%.3f" % v for v in y) + "\n")


def read_curves():
    with open(CURVES) as f:
        return [np.array([float(v) for v in line.split(",")]) for line in f if not line.startswith("#")]


def model(x, ymin, ymax, xo, p):
    return ymin + (ymax - ymin) / (1.0 + (x / xo) ** p)


def jacobian(x, ymin, ymax, xo, p):
    b = (x / xo) ** p
    return np.column_stack([1.0 - 1.0 / (1.0 + b), 1.0 / (1.0 + b),
                            (ymax - ymin) * b * p / ((1.0 + b) ** 2 * xo),
                            np.log(x / xo) * b * (ymin - ymax) / (1.0 + b) ** 2])


def start(x, y):
    low, high = y.min() - 0.1, y.max() + 1.0
    c1, c0 = np.polyfit(np.log(x), np.log((y - low) / (high - y)), 1)
    return [low, high, np.exp(-c0 / c1), -c1]


def sse(x, y, p):
    return float(np.sum((model(x, *p) - y) ** 2))


def time_curve_fit(x, curves, jac, repeats=5):
    """Median wall and CPU time per fit over the repeats, as for Regrava."""
    walls, cpus, fitted = [], [], None
    for _ in range(repeats):
        began, began_cpu = time.perf_counter(), time.process_time()
        fitted = [curve_fit(model, x, y, p0=start(x, y), jac=jac, method="lm", maxfev=10000)[0]
                  for y in curves]
        walls.append(time.perf_counter() - began)
        cpus.append(time.process_time() - began_cpu)
    return float(np.median(walls)) / len(curves), float(np.median(cpus)) / len(curves), fitted


def time_regrava(binary):
    with tempfile.TemporaryDirectory() as folder:
        params_file = os.path.join(folder, "params.txt")
        report = os.path.join(folder, "report.json")
        env = dict(os.environ, REGRAVA_BENCH_PARAMS_OUT=params_file)
        subprocess.run([binary, "--benchmark_out=" + report, "--benchmark_out_format=json",
                        "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        with open(report) as f:
            runs = json.load(f)["benchmarks"]
        median = next(r for r in runs if r.get("aggregate_name") == "median")
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[median["time_unit"]]
        with open(params_file) as f:
            params = [np.array([float(v) for v in line.split()]) for line in f]
        return median["real_time"] * unit / WELLS, median["cpu_time"] * unit / WELLS, params


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--write-curves":
        write_curves()
        return
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "bench",
                                                                "bench_regrava_logistic")
    curves = read_curves()
    x = np.arange(1, CYCLES + 1, dtype=float)
    regrava_wall, regrava_cpu, regrava_params = time_regrava(binary)
    ours = np.array([sse(x, y, p) for y, p in zip(curves, regrava_params)])
    print("curves: %d of %d cycles; times are medians of 5 runs, per fit" % (len(curves), CYCLES))
    print("regrava: %.1f us wall, %.1f us CPU" % (regrava_wall * 1e6, regrava_cpu * 1e6))
    with np.errstate(all="ignore"):
        for label, jac in (("analytic Jacobian", jacobian), ("finite differences", None)):
            scipy_wall, scipy_cpu, scipy_params = time_curve_fit(x, curves, jac)
            theirs = np.array([sse(x, y, p) for y, p in zip(curves, scipy_params)])
            # The same minimum: the sums of squared residuals agree to 1e-12, relative.
            relative = np.abs(ours - theirs) / theirs
            equal = int(np.sum(relative <= 1e-12))
            print("curve_fit, %s: %.1f us wall, %.1f us CPU; regrava %.1f times faster (wall), %.1f (CPU)" %
                  (label, scipy_wall * 1e6, scipy_cpu * 1e6, scipy_wall / regrava_wall, scipy_cpu / regrava_cpu))
            print("  SSE equal to 1e-12 on %d of %d curves (largest difference %.2g relative);"
                  " regrava lower on %d; total %.9g vs %.9g"
                  % (equal, len(curves), float(np.max(relative)), int(np.sum(ours < theirs)), ours.sum(),
                     theirs.sum()))


if __name__ == "__main__":
    main()

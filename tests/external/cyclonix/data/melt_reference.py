"""Tm of every melt in a melt CSV, computed apart from the program: interpolating cubic
spline of the readings, -dF/dT on a 0.01 degree grid, the most prominent peak (bases
searched 4 degrees each side) inside the window, vertex of the parabola through its top
three grid points. Prints "run,position,tm" (tm empty when the window holds no peak)."""
import csv
import sys

import numpy as np
from scipy.interpolate import CubicSpline
from scipy.signal import find_peaks

GRID = 0.01


def tm_of(temps, values, low, high):
    spline = CubicSpline(temps, values)
    grid = np.arange(temps[0], temps[-1] + GRID / 2, GRID)
    slope = -spline(grid, 1)
    tops, found = find_peaks(slope, prominence=0, wlen=int(round(8.0 / GRID)) + 1)
    inside = [(found["prominences"][i], p) for i, p in enumerate(tops) if low <= grid[p] <= high]
    if not inside:
        return None
    _, p = max(inside)
    left, mid, right = slope[p - 1], slope[p], slope[p + 1]
    bend = left - 2 * mid + right
    return grid[p] + (0.5 * (left - right) / bend * GRID if bend < 0 else 0.0)


def main():
    path, low, high = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    with open(path, newline="") as source:
        rows = csv.reader(source)
        next(rows)
        for row in rows:
            pairs = [field.split(";") for field in row[6:]]
            temps = np.array([float(t) for t, _ in pairs])
            values = np.array([float(v) for _, v in pairs])
            tm = tm_of(temps, values, low, high)
            print(f"{row[0]},{row[1]},{'' if tm is None else f'{tm:.4f}'}")


if __name__ == "__main__":
    main()

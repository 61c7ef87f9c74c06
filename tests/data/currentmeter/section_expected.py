#!/usr/bin/env python3
"""Works out the four-vertical section of the end-to-end test by hand rules,
in double precision, from the calibration (v = 0.4 n) and the readings."""
from math import sqrt

P = 1.50  # gauge level


def v(n):  # c31.flf: (0.5, 0.2), (1.5, 0.6), (3.0, 1.2) is v = 0.4 n
    return 0.4 * n


def trapez(pts):
    return sum((x1 - x0) * (y1 + y0) / 2 for (x0, y0), (x1, y1) in zip(pts, pts[1:]))


def simpson(pts):
    X = [None] + [p[0] for p in pts]
    Y = [None] + [p[1] for p in pts]
    n = len(pts)
    M = ((-3 * X[1] + 4 * X[2] - X[3]) * Y[1] + (-4 * X[1] - 3 * X[2] + 8 * X[3] - X[4]) * Y[2]
         + (X[n - 3] - 8 * X[n - 2] + 3 * X[n - 1] + 4 * X[n]) * Y[n - 1]
         + (X[n - 2] - 4 * X[n - 1] + 3 * X[n]) * Y[n])
    for i in range(3, n - 1):
        M += (X[i - 2] - 8 * X[i - 1] + 8 * X[i + 1] - X[i + 2]) * Y[i]
    M /= 6
    E = ((-6 * X[1] + 7 * X[2] - X[3]) * Y[1] + (-7 * X[1] + 6 * X[2] + X[3]) * Y[2] + (X[1] - X[2]) * Y[3]
         + (X[n - 1] - X[n]) * Y[n - 2] + (-X[n - 2] - 6 * X[n - 1] + 7 * X[n]) * Y[n - 1]
         + (X[n - 2] - 7 * X[n - 1] + 6 * X[n]) * Y[n])
    E /= 12
    return (M + E) / 2


# vertical 1: ISO 2-Pkt., water depth 0.5
f1 = (v(1.0) + v(0.75)) / 2 * 0.5
# vertical 2: ISO 3-Pkt., water depth 1.0
f2 = (v(1.5) + 2 * v(1.25) + v(1.0)) / 4 * 1.0
# vertical 3: LHG 5-Pkt., water depth 1.2, meter 0.1 m, foot 0.05 m: span 1.1, gap 0.22
d = [0.05, 0.05 + 0.22, 0.05 + 0.55, 0.05 + 0.88, 1.15]
vs = [v(n) for n in (1.75, 1.75, 1.5, 1.25, 0.75)]
# bed by the table: depth ratio 1.15 / 0.93 > 0.7, velocity ratio 0.6: factor 0
f3 = trapez([(0, vs[0])] + list(zip(d, vs)) + [(1.2, 0.0)])
# vertical 4: Kreps 2-Pkt., water depth 0.8
f4 = (0.31 * v(1.25) + 0.634 * v(1.0)) * 0.8

xs = [0.5, 1.5, 2.5, 3.5]
fs = [f1, f2, f3, f4]
depths = [0.5, 1.0, 1.2, 0.8]
gauges = [1.50, 1.52, 1.50, 1.52]
mean = sum(gauges) / 4
print('f-values', fs)
print('vMean', [f / h for f, h in zip(fs, depths)])
print('result', simpson(list(zip(xs, fs))) * 1000)
print('result2', trapez(list(zip(xs, fs))) * 1000)
print('area', simpson(list(zip(xs, depths))))
print('manning', sum(h ** (5 / 3) for h in depths[1:]))
print('rinsum', sum(h ** 1.5 for h in depths[1:]))
print('gaugeStdDev', sqrt(sum((g - mean) ** 2 for g in gauges) / 3))

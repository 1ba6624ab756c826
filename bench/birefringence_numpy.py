#!/usr/bin/python3
"""The per-pixel computation of a measurement written with numpy, whole arrays at a time, for a side-by-side
figure with the C++ engine (instrument/birefringence.cpp, benchmarked in bench/bench_measurement.cpp).

For the six standard analyser steps (0, 30, ..., 150 degrees) the closed-form fit of
v(t) = offset + amplitude * cos 2(t - phase) comes down to whole-number sums of the six values m0..m5:
    S = sum,  xi = 2 (m0 - m3) + (m1 - m2) + (m5 - m4),  dy = (m1 + m2) - (m4 + m5),
    p = xi^2 + 3 dy^2  (amplitude = sqrt(p) / 6),  t = 12 sum(m^2) - 2 S^2 - p  (residual sum = t / 12),
from which the five result images follow: intensity, direction, its error, magnitude and its error, as bytes
with the same truncation, clamping and pixel codes as the engine.

The scenes are those of the benchmark, made with the same pseudo-random sequences. Run alone, the script prints
its times and the byte sums of its results, which must equal the counters "sum_..." the C++ benchmark reports.
"""

import math
import sys
import time

import numpy as np

WIDTH, HEIGHT = 960, 768
ANGLES = (0.0, 30.0, 60.0, 90.0, 120.0, 150.0)
CAL1 = 1.38

# The engine's constants, taken as it takes them.
PI = 3.14159265
QUARTER_PI = 0.7853981625
DEGREES_PER_RADIAN = 180.0 / PI
SQRT3 = math.sqrt(3.0)
LARGEST_VALUE = 252
PIXEL_UNDETERMINED = 253
PIXEL_OVEREXPOSED = 255

RESULTS = ("direction", "direction_error", "magnitude", "magnitude_error", "intensity")


def lcg_states(seed, n):
    """The states 1..n of seed = seed * 1664525 + 1013904223 (mod 2^32), by doubling the jump."""
    mask = 0xFFFFFFFF
    a, c = 1664525, 1013904223
    states = np.empty(n, dtype=np.uint64)
    states[0] = (a * seed + c) & mask
    filled = 1
    jump_a, jump_c = a, c  # the step over `filled` states: s -> jump_a * s + jump_c
    while filled < n:
        k = min(filled, n - filled)
        states[filled:filled + k] = (states[:k] * np.uint64(jump_a) + np.uint64(jump_c)) & np.uint64(mask)
        jump_a, jump_c = (jump_a * jump_a) & mask, (jump_a * jump_c + jump_c) & mask
        filled += k
    return states


def smooth_scene():
    """The benchmark's birefringent scene: six measurement images and the reference intensity of six base
    images, each pixel of both with its own noise of -1 to 2 drawn in turn from one sequence."""
    noise = (lcg_states(1, 2 * 6 * HEIGHT * WIDTH) >> np.uint64(30)).astype(np.int64) - 1
    noise = noise.reshape(6, HEIGHT, WIDTH, 2)
    x = np.arange(WIDTH, dtype=np.float64)
    y = np.arange(HEIGHT, dtype=np.float64)[:, None]
    axis = math.pi * x / WIDTH
    k = 0.6 * y / HEIGHT
    measurement = np.empty((6, HEIGHT, WIDTH), dtype=np.uint8)
    for i, angle in enumerate(ANGLES):
        # The C library's cosine, as the benchmark takes it: numpy's own may differ in the last bit, which moves
        # the rounding of a few values.
        cosine = np.array([math.cos(2.0 * (angle * math.pi / 180.0 - a)) for a in axis])
        v = 100.0 * (1.0 + k * cosine)
        rounded = np.where(v - np.floor(v) >= 0.5, np.ceil(v), np.floor(v)).astype(np.int64)  # half away from 0
        measurement[i] = (rounded + noise[i, :, :, 0]).astype(np.uint8)
    base = (100 + noise[:, :, :, 1]).astype(np.uint8)
    return measurement, reference_intensity(base)


def noise_scene():
    """The benchmark's scene of pure noise: random measurement bytes, references of 1 to 220."""
    values = (lcg_states(7, 7 * HEIGHT * WIDTH) >> np.uint64(24)).astype(np.int64)
    measurement = values[: 6 * HEIGHT * WIDTH].reshape(6, HEIGHT, WIDTH).astype(np.uint8)
    reference = (1 + values[6 * HEIGHT * WIDTH:] % 220).reshape(HEIGHT, WIDTH).astype(np.uint8)
    return measurement, reference


def reference_intensity(base):
    """The mean of the six base values truncated, or 255 where any of them is above 220."""
    mean = base.astype(np.int32).sum(axis=0) // 6
    return np.where(base.max(axis=0) > 220, 255, mean).astype(np.uint8)


def value_bytes(v):
    """A result value as a byte: truncated, clamped to 252; 0 for values not above 0 and not finite."""
    return np.where(np.isfinite(v) & (v > 0.0), np.minimum(v, LARGEST_VALUE), 0.0).astype(np.uint8)


def birefringence(measurement, reference, cal1=CAL1):
    """The five result images of six 8-bit measurement images and the 8-bit reference intensity."""
    m = measurement.astype(np.int32)
    m0, m1, m2, m3, m4, m5 = m
    s = m.sum(axis=0)
    xi = 2 * (m0 - m3) + (m1 - m2) + (m5 - m4)
    dy = (m1 + m2) - (m4 + m5)
    p = xi * xi + 3 * dy * dy
    t = 12 * (m * m).sum(axis=0) - 2 * s * s - p
    r = reference.astype(np.int32)
    lit = r != 0  # without reference light the ratios are not finite: those results stay 0

    pf = p.astype(np.float64)
    s_squared = s.astype(np.float64) * s
    with np.errstate(divide="ignore", invalid="ignore"):
        fraction = np.sqrt(t / (12.0 * pf))  # error / 100; not a number for six equal values
        error = value_bytes(fraction * 100.0)

        phase = 0.5 * np.arctan2(SQRT3 * dy, xi.astype(np.float64))
        phase = np.where(phase < 0.0, phase + PI, phase)
        d = phase - QUARTER_PI
        d = np.where(d < 0.0, d + PI, d)
        direction = value_bytes(d / PI * 180.0)

        # Amplitude up to the offset: magnitude and its error; well above it: the undetermined pixel codes.
        fitted = (pf <= s_squared) & (s != 0)
        above = (pf > s_squared) & (s * (fraction + 1.0) <= np.sqrt(pf))
        magnitude = value_bytes(np.arcsin(np.sqrt(pf) / s) * DEGREES_PER_RADIAN * cal1)
        magnitude_error = value_bytes(6.0 * r * np.sqrt(t / (12.0 * pf * (s_squared - pf))) * DEGREES_PER_RADIAN)

    zero = np.uint8(0)
    magnitude = np.where(fitted, magnitude, np.where(above, np.uint8(PIXEL_UNDETERMINED), zero))
    magnitude_error = np.where(fitted, magnitude_error, np.where(above, np.uint8(PIXEL_OVEREXPOSED), error))
    return {
        "direction": np.where(lit, direction, zero),
        "direction_error": np.where(lit, error, zero),
        "magnitude": np.where(lit, magnitude, zero),
        "magnitude_error": np.where(lit, magnitude_error, zero),
        "intensity": (s // 6).astype(np.uint8),
    }


def byte_sums(images):
    return {name: int(images[name].sum(dtype=np.int64)) for name in RESULTS}


def mean_seconds(function, least_seconds=1.0, least_runs=5):
    """Mean wall time of one call, after one call to warm up."""
    function()
    runs, start = 0, time.perf_counter()
    while runs < least_runs or time.perf_counter() - start < least_seconds:
        function()
        runs += 1
    return (time.perf_counter() - start) / runs


def measure():
    """For each scene: the mean time of the whole computation and the byte sums of its results."""
    figures = {}
    for name, scene in (("smooth", smooth_scene), ("noise", noise_scene)):
        measurement, reference = scene()
        figures[name] = {
            "seconds": mean_seconds(lambda: birefringence(measurement, reference)),
            "sums": byte_sums(birefringence(measurement, reference)),
        }
    return figures


def main():
    for name, figure in measure().items():
        print(f"{name} scene {WIDTH} x {HEIGHT} x 6: {figure['seconds'] * 1e3:.1f} ms")
        print("  byte sums: " + ", ".join(f"{k} {v}" for k, v in figure["sums"].items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Runs the benchmark executables of a build and prints one report: every benchmark's time, grouped by what it
measures, then the per-pixel computation set beside its numpy version (birefringence_numpy.py), whose results
are checked against the byte sums the C++ benchmark reports. Called by bench/report.sh after the build:

    report.py BENCH_FOLDER bench_measurement bench_result ...

Exits with 1 when an executable fails, a benchmark reports an error or the numpy results differ.
"""

import json
import os
import subprocess
import sys
import tempfile
from datetime import datetime
from pathlib import Path

import numpy as np

import birefringence_numpy

# What is measured, in the order of the report, with the name prefixes of its benchmarks.
GROUPS = [
    ("Per-pixel computation", ["BM_CalculateBirefringence_", "BM_BaseIntensityImage_"]),
    ("Classification and cutoffs", ["BM_ApplyCutoffs_", "BM_ApplyUserPalette_"]),
    ("View steps at the highest zoom", ["BM_SetImage_", "BM_ZoomStepToLargestZoom_", "BM_PanStepAtLargestZoom_",
                                        "BM_PointerMoveAtLargestZoom_", "BM_WholeRescaleAndCrop_"]),
    ("Line scan and histogram", ["BM_ComputeHistogram_", "BM_ComputeLineScan_", "BM_GraphDisplayPaint_",
                                 "BM_LineScanUpdate_"]),
    ("File load", ["BM_LoadKvxUntilShown_"]),
    ("Pointer read-out", ["BM_PointerMoveWithReadOut_", "BM_PointerReadOutWithoutPainting_", "BM_GetValue_"]),
    ("Viewfinder frame", ["BM_ViewfinderFrame_"]),
    ("Measurement cycle", ["BM_MeasurementCycle_"]),
    ("Export All", ["BM_ExportAll_"]),
]
OTHER = "Other"

SERIAL = "BM_CalculateBirefringence_960x768_Serial"
PARALLEL = "BM_CalculateBirefringence_960x768_Parallel"
NOISE_SERIAL = "BM_CalculateBirefringence_960x768_Noise_Serial"

NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def format_time(ns):
    """Three significant digits in the unit that keeps the number between 1 and 1000."""
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            break
    else:
        unit, scale = "ns", 1.0
    value = ns / scale
    decimals = 2 if value < 10 else 1 if value < 100 else 0
    return f"{value:.{decimals}f} {unit}"


def name_of(benchmark):
    """The benchmark's name without the "/real_time" Google Benchmark appends to those timed by the wall clock."""
    return benchmark["name"].removesuffix("/real_time")


def group_of(name):
    for title, prefixes in GROUPS:
        if any(name.startswith(prefix) for prefix in prefixes):
            return title
    return OTHER


def run_executable(path, out_folder):
    """Runs one executable in a scratch folder of its own, headless; returns (JSON document or None, log)."""
    json_path = out_folder / f"{path.name}.json"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory(prefix=f"{path.name}-") as scratch:
        done = subprocess.run([str(path), f"--benchmark_out={json_path}", "--benchmark_out_format=json"],
                              cwd=scratch, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    log = done.stdout
    if done.returncode != 0 or not json_path.exists():
        return None, f"{log}\n(exit code {done.returncode})"
    with open(json_path, encoding="utf-8") as f:
        return json.load(f), log


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    folder = Path(argv[1]).resolve()
    executables = argv[2:]
    failures = []
    rows = []  # (executable, benchmark entry)
    context = None
    with tempfile.TemporaryDirectory(prefix="bench-report-") as out:
        for name in executables:
            print(f"running {name} ...", file=sys.stderr, flush=True)
            document, log = run_executable(folder / name, Path(out))
            if document is None:
                failures.append(f"{name} failed:\n{log.strip()[-2000:]}")
                continue
            context = context or document.get("context", {})
            rows += [(name, b) for b in document.get("benchmarks", [])
                     if b.get("run_type", "iteration") == "iteration"]
    print("running the numpy version of the per-pixel computation ...", file=sys.stderr, flush=True)
    numpy_figures = birefringence_numpy.measure()

    benchmarks = {name_of(b): b for _, b in rows}
    print_table(rows, context, executables)
    checks_passed = print_numpy_comparison(benchmarks, numpy_figures)

    errors = [f"{name_of(b)}: {b.get('error_message', 'error')}" for _, b in rows if b.get("error_occurred")]
    for problem in failures + errors:
        print(f"\nFAILED: {problem}")
    return 0 if checks_passed and not failures and not errors else 1


def print_table(rows, context, executables):
    context = context or {}
    print()
    print(f"Benchmark report, {datetime.now():%Y-%m-%d %H:%M}: {len(rows)} benchmarks from {len(executables)} "
          f"executables, Release build, {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz")
    load = ", ".join(f"{x:.1f}" for x in context.get("load_avg", []))
    print(f"Wall-clock time of one iteration, the mean over Google Benchmark's run (load average at the start: "
          f"{load or '?'}).")
    width = max([len(name_of(b)) for _, b in rows] + [40])
    titles = [title for title, _ in GROUPS] + [OTHER]
    for title in titles:
        members = [(exe, b) for exe, b in rows if group_of(name_of(b)) == title]
        if not members:
            continue
        print(f"\n{title}")
        for exe, b in members:
            if b.get("error_occurred"):
                print(f"  {name_of(b):<{width}}  error: {b.get('error_message', '')}")
                continue
            ns = b["real_time"] * NANOSECONDS[b.get("time_unit", "ns")]
            note = ""
            if "time_per_pixel" in b:
                note = f"  {b['time_per_pixel'] * 1e9:.2f} ns/pixel"
            print(f"  {name_of(b):<{width}}  {format_time(ns):>9}  {exe}{note}")


def print_numpy_comparison(benchmarks, numpy_figures):
    """The side-by-side figure; returns whether the numpy results equal the C++ ones."""
    pixels = birefringence_numpy.WIDTH * birefringence_numpy.HEIGHT

    def cpp_ns(name):
        b = benchmarks.get(name)
        if b is None or b.get("error_occurred"):
            return None
        return b["real_time"] * NANOSECONDS[b.get("time_unit", "ns")]

    print(f"\nPer-pixel computation, {birefringence_numpy.WIDTH} x {birefringence_numpy.HEIGHT} pixels x 6 values: "
          f"C++ against numpy {np.__version__} (numpy on one thread)")
    print(f"  {'scene':<8}{'C++ serial':>12}{'C++ parallel':>14}{'numpy':>10}"
          f"{'numpy/serial':>15}{'numpy/parallel':>17}")
    passed = True
    checks = []
    for scene, serial, parallel in (("smooth", SERIAL, PARALLEL), ("noise", NOISE_SERIAL, None)):
        figure = numpy_figures[scene]
        numpy_ns = figure["seconds"] * 1e9
        serial_ns = cpp_ns(serial)
        parallel_ns = cpp_ns(parallel) if parallel else None
        cells = [format_time(t) if t else "-" for t in (serial_ns, parallel_ns, numpy_ns)]
        ratio_serial = f"{numpy_ns / serial_ns:.1f} x" if serial_ns else "-"
        ratio_parallel = f"{numpy_ns / parallel_ns:.1f} x" if parallel_ns else "-"
        print(f"  {scene:<8}{cells[0]:>12}{cells[1]:>14}{cells[2]:>10}{ratio_serial:>15}{ratio_parallel:>17}")
        # The C++ benchmarks report the byte sums of their five result images.
        for name in filter(None, (serial, parallel)):
            b = benchmarks.get(name)
            if b is None:
                passed = False
                checks.append(f"{name}: not run, nothing to check against")
                continue
            differing = [k for k, v in figure["sums"].items() if b.get(f"sum_{k}") != v]
            passed = passed and not differing
            checks.append(f"{name}: " + ("same bytes" if not differing else "DIFFERENT " + ", ".join(
                f"{k} (C++ {b.get('sum_' + k)}, numpy {figure['sums'][k]})" for k in differing)))
    serial_ns = cpp_ns(SERIAL)
    print(f"  Per pixel (smooth scene): numpy {numpy_figures['smooth']['seconds'] * 1e9 / pixels:.1f} ns, C++ serial "
          + (f"{serial_ns / pixels:.1f} ns" if serial_ns else "-"))
    print("  Check of the five result images (byte sums of direction, its error, magnitude, its error, intensity):")
    for line in checks:
        print(f"    {line}")
    return passed


if __name__ == "__main__":
    sys.exit(main(sys.argv))

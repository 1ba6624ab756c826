#!/usr/bin/env bash
# Builds the benchmarks in Release in build-release/ (configured when missing), runs every bench_* executable
# headless, each in a scratch folder of its own, and prints one report: each benchmark's time, grouped by what it
# measures, and the per-pixel computation beside a numpy version of it. Exits with 1 when a benchmark fails or
# the numpy results differ from the C++ ones. No part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

build=build-release
log="$build/bench-report-build.log"
targets=()
for source in bench/bench_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done
echo "building ${targets[*]} in $build/ ..." >&2
mkdir -p "$build"
if ! { [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release; } >"$log" 2>&1 ||
    ! cmake --build "$build" --target "${targets[@]}" >>"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
# Debian's numpy (python3-numpy) belongs to Debian's Python, whichever python3 comes first in PATH.
exec /usr/bin/python3 bench/report.py "$build/bench" "${targets[@]}"

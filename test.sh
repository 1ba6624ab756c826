#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless.
#   ./test.sh [CTEST_ARGS...]             Release build in build/
#   ./test.sh --sanitize [CTEST_ARGS...]  AddressSanitizer and UndefinedBehaviorSanitizer build in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

build=build
configure=(-DCMAKE_BUILD_TYPE=Release)
ctest_args=()
for arg in "$@"; do
    if [ "$arg" = "--sanitize" ]; then
        # -O1 keeps the instrumented suite quick to build and run, -g1 gives the reports file and line; the
        # benchmarks measure nothing under instrumentation.
        build=build-sanitize
        configure=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DVINDALO_SANITIZE=ON
                   -DVINDALO_BENCHMARKS=OFF)
    else
        ctest_args+=("$arg")
    fi
done

cmake -S . -B "$build" -G Ninja "${configure[@]}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$(nproc)" ${ctest_args[@]+"${ctest_args[@]}"}

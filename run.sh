#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program in data/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target vindalo
mkdir -p data
cd data
exec ../build/vindalo "$@"

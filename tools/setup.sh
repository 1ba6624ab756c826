#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine, when it is missing. Sourced by run.sh and test.sh.
# The sanitizer build needs nothing more: g++ brings its AddressSanitizer and UndefinedBehaviorSanitizer
# runtimes. "tools/setup.sh --fuzz" adds clang and its runtimes, libFuzzer among them, for the fuzz build.
# The user manual is typeset in DejaVu; poppler-utils brings pdftoppm, with which a test renders it.
# python3-numpy serves bench/report.sh, which sets the per-pixel computation beside a numpy version of it.
# The smoke test runs the program in a virtual X server (xvfb) on Qt's xcb platform (qt6-qpa-plugins), types into
# it with xdotool and reads the window's state with xprop (x11-utils).
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
          libbenchmark-dev zlib1g-dev libpng-dev poppler-utils fonts-dejavu-core python3-numpy qt6-qpa-plugins xvfb
          xdotool x11-utils xdg-utils)
for arg in "$@"; do
    if [ "$arg" = "--fuzz" ]; then
        packages+=(clang libclang-rt-14-dev)
    fi
done
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

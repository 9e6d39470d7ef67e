#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds, runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh all
jobs=$(nproc)

# The dev preset leaves the Wayland tests out (scripts/wayland.sh runs them)
# and the long random sweeps (CI runs them: ctest --preset sweep).
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

# The Windows program, cross-compiled with MinGW-w64: the 64-bit build with
# its tests under Wine (the end-to-end test in a private Xvfb), and the 32-bit
# build, built only here: this machine's Wine runs 64-bit programs, and the
# 32-bit build's tests run under a 32-bit Wine in the root of scripts/win32.sh.
cmake --preset win64
cmake --build --preset win64 -j "$jobs"
ctest --preset win64 -j "$jobs"
cmake --preset win32
cmake --build --preset win32 -j "$jobs"

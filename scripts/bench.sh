#!/usr/bin/env bash
# The performance figures of docs/performance.md: start-up time and resident
# memory of ohmcalc against a bare Qt window with the same nine controls, the
# idle CPU time of the open window, and the core's number text against the C
# library. Reports only; nothing here fails on a figure.
# Usage: scripts/bench.sh [RUNS]   (start-up runs per program, default 10)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
runs=${1:-10}
# The release build with its benchmarks, Xvfb, and python3-xlib for watching
# the windows.
bash scripts/setup.sh run core bench >/dev/null

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ohmcalc bare_window core_bench

app=build/release/src/shell/qt/app/ohmcalc
bare=build/release/bench/startup/bare_window
measure=bench/startup/measure.py

echo "== start-up and resident memory ($runs runs each, alternating; ratios to the bare window)"
PYTHONPATH=tests /usr/bin/python3 "$measure" --runs "$runs" "bare=$bare" "ohmcalc=$app"

echo "== idle CPU over 10 s with the window open (3 runs each)"
PYTHONPATH=tests /usr/bin/python3 "$measure" --runs 3 --idle 10 "bare=$bare" "ohmcalc=$app"

echo "== core number text against the C library"
build/release/bench/core_bench --benchmark_min_time=0.2

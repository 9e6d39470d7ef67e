#!/usr/bin/env bash
# Sets up, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
exec build/release/tools/ohmcalc-batch <<'LINES'
voltage	10	40
power	10	5
resistance	10	20
LINES

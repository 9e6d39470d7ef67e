#!/usr/bin/env bash
# Builds the libFuzzer target (clang, sanitizers) and runs it for a bounded
# time over the seed corpus. Usage: scripts/fuzz.sh [SECONDS]  (default 60)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
# cmake and ninja, clang with its sanitizer and fuzzer run-times.
bash scripts/setup.sh run fuzz >/dev/null

cmake --preset fuzz
cmake --build --preset fuzz -j 2 --target fuzz_number_text

# New inputs go to a scratch directory; the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/fuzz/fuzz/fuzz_number_text -max_total_time="$seconds" -max_len=6000 \
  -print_final_stats=1 "$work" fuzz/corpus

#!/usr/bin/env bash
# Other CPUs: the standard-C++ layers (core, platform, the window heart), their
# tests, ohmcalc-batch and the golden files, cross-built for
# 32-bit x86, 64-bit ARM and s390x (big-endian) Linux and run under qemu-user;
# then one corpus of requests through the native ohmcalc-batch and the three
# emulated ones, whose answers must be the same bytes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh >/dev/null
jobs=$(nproc)
presets=(linux-i386 linux-arm64 linux-s390x)

for preset in "${presets[@]}"; do
  echo "--- $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The reference: ohmcalc-batch built for this machine (the dev build's).
echo "--- corpus differential"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target ohmcalc-batch
python3 tests/corpus/cross_diff.py --work build/cross-diff --jobs "$jobs" \
  native=build/dev/tools/ohmcalc-batch \
  "i386=qemu-i386 build/linux-i386/tools/ohmcalc-batch" \
  "arm64=qemu-aarch64 build/linux-arm64/tools/ohmcalc-batch" \
  "s390x=qemu-s390x build/linux-s390x/tools/ohmcalc-batch"

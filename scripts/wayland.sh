#!/usr/bin/env bash
# The Qt shell on Wayland: the wayland preset (the dev build, in build/dev,
# with the Wayland tests on) builds what they need and runs them (ctest label
# "wayland"): ohmcalc's end-to-end cases, the widget tests and the density at
# output scales 1 and 2, each against a private headless weston, and the
# end-to-end cases under sway and GNOME's mutter (headless too). Screenshots
# land in build/dev/tests/e2e/wayland-out/. The dev preset turns them off
# again when it next configures, and its test preset never runs them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh run core qt wayland >/dev/null
cmake --preset wayland >/dev/null
cmake --build --preset wayland -j "$(nproc)"
ctest --preset wayland -j "$(nproc)"

#!/usr/bin/env bash
# The Qt shell on Wayland: turns the Wayland tests on in the dev build,
# builds what they need and runs them (ctest label "wayland"): ohmcalc's
# end-to-end cases, the widget tests and the density at output scales 1 and
# 2, each against a private headless weston, and the end-to-end cases under
# sway and GNOME's mutter (headless too). Screenshots land in
# build/dev/tests/e2e/wayland-out/. The dev build is set back without them
# afterwards (a reconfiguration only, nothing rebuilt), so that a later
# scripts/test.sh runs what it always runs.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh run core qt wayland >/dev/null
jobs=$(nproc)
trap 'cmake --preset dev -DOHM_WAYLAND_TESTS=OFF >/dev/null' EXIT
cmake --preset dev -DOHM_WAYLAND_TESTS=ON >/dev/null
cmake --build --preset dev -j "$jobs" --target ohmcalc weston_remote_wayland \
  high_dpi_wayland_test form_window_test t_application_tests form_window_soak_test \
  form_window_hostile_input_test
ctest --preset dev -j "$jobs" -L wayland --output-on-failure

#!/usr/bin/env bash
# The Qt shell on Wayland: configures the dev build with the Wayland tests,
# builds what they need and runs them (ctest label "wayland"): ohmcalc's
# end-to-end cases, the widget tests and the density at output scales 1 and
# 2, each against a private headless weston. Screenshots land in
# build/dev/tests/e2e/wayland-out/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh >/dev/null
jobs=$(nproc)
cmake --preset dev -DOHM_WAYLAND_TESTS=ON >/dev/null
cmake --build --preset dev -j "$jobs" --target ohmcalc weston_remote_wayland \
  high_dpi_wayland_test form_window_test t_application_tests form_window_soak_test \
  form_window_hostile_input_test
ctest --preset dev -j "$jobs" -L wayland --output-on-failure

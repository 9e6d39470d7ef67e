#!/usr/bin/env bash
# Sets up, builds and starts the calculator. With no X display (a server, a
# container), it starts in a private Xvfb instead, says so, saves a
# screenshot of the window and ends when you press Enter. Installs and builds
# only what the program needs (the app preset: release, without the tests and
# benchmarks); scripts/test.sh installs the rest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh run
cmake --preset app
cmake --build --preset app -j "$(nproc)"
app=build/app/src/shell/qt/app/ohmcalc

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app"
fi

echo "run: no display; starting ohmcalc in Xvfb"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display_number <&3
export DISPLAY=":$display_number"
"$app" &
app_pid=$!
# The program ends first, then its display.
trap 'kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; kill "$xvfb_pid" 2>/dev/null' EXIT
# Waits for the window, found by its process (matching its Cyrillic title
# depends on the locale).
for _ in $(seq 100); do
  xdotool search --onlyvisible --pid "$app_pid" >/dev/null 2>&1 && break
  sleep 0.1
done
shot=build/app/ohmcalc-screenshot.png
import -window root -crop 1024x768+0+0 "$shot"
echo "run: ohmcalc is running on display $DISPLAY; screenshot saved to $shot"
if [ -t 0 ]; then
  read -r -p "run: press Enter to end it " _
fi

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
# The tests' own Xvfb (tests/support/xvfb.py) writes its display to the pipe
# once it listens, and stops it when it is told to end; the pipe ends without
# a display when it fails to start.
xvfb_log=$(mktemp)
exec 3< <(exec /usr/bin/python3 tests/support/xvfb.py serve 2>"$xvfb_log")
xvfb_pid=$!
app_pid=
# The program ends first, then its display.
stop() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$xvfb_log"
}
trap stop EXIT
if ! read -r -t 40 display <&3 || [ -z "$display" ]; then
  echo "run: Xvfb did not start; its messages:" >&2
  cat "$xvfb_log" >&2
  exit 1
fi
export DISPLAY=$display
"$app" &
app_pid=$!
# Waits for the window, found by its process (matching its Cyrillic title
# depends on the locale).
shown=
for _ in $(seq 100); do
  if xdotool search --onlyvisible --pid "$app_pid" >/dev/null 2>&1; then
    shown=1
    break
  fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "run: ohmcalc showed no window within 10 s" >&2
  else
    wait "$app_pid" && status=0 || status=$?
    app_pid=
    echo "run: ohmcalc ended with code $status before showing its window" >&2
  fi
  exit 1
fi
shot=build/app/ohmcalc-screenshot.png
import -window root -crop 1024x768+0+0 "$shot"
echo "run: ohmcalc is running on display $DISPLAY; screenshot saved to $shot"
if [ -t 0 ]; then
  read -r -p "run: press Enter to end it " _
fi

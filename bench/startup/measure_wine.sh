#!/usr/bin/env bash
# Start-up of the Windows program under Wine against the bare Win32 window,
# measured as the Qt start-up is (measure.py: map of the main window,
# alternating runs, medians), in a private Wine prefix of the win64 build.
#
#   bash bench/startup/measure_wine.sh [RUNS] [NAME=PROGRAM.exe ...]
#
# Without programs: the bare window and build/win64's ohmcalc.exe. A Wine
# server is kept running across the runs (as on a desktop where Wine is in
# use), and one unmeasured run of each program comes first: what is measured
# is the program's own start, not Wine's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build/win64
runs=${1:-20}
shift || true
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  programs=("bare=$build/bench/startup/bare_window_win32.exe"
            "ohmcalc=$build/src/shell/win32/ohmcalc.exe")
fi
export WINEPREFIX=$build/wineprefix-bench WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml=
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
wineserver -p
trap 'wineserver -k' EXIT
commands=()
for program in "${programs[@]}"; do
  commands+=("${program%%=*}=wine ${program#*=}")
done
PYTHONPATH="$here/../../tests" /usr/bin/python3 "$here/measure.py" --runs "$runs" --warmup 1 \
  --servers wineserver64,wineserver,explorer.exe,services.exe,Xvfb "${commands[@]}"

#!/usr/bin/env bash
# Runs a Windows program under Wine: wine-run.sh PROGRAM.exe [ARGS...]
# Used as the cross-compiling emulator, so ctest runs the Windows tests this way.
#
# The Wine prefix lives inside the build directory that holds the program (the
# nearest directory above it with a CMakeCache.txt), or at $WINEPREFIX when that
# is set. The first run creates it; a lock keeps parallel first runs from racing.
# No display is needed for console programs.
set -euo pipefail
program=$1
shift

if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do
    dir=$(dirname "$dir")
  done
  [ -f "$dir/CMakeCache.txt" ] || { echo "wine-run: no build directory above $program" >&2; exit 2; }
  export WINEPREFIX="$dir/wineprefix"
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The prefix's architecture follows the program's (its PE header's machine
# field): a 32-bit program gets a 32-bit prefix, as on the Windows it was made
# for. WINEARCH, when set, decides; a program that is not a file (Wine's own,
# such as reg) leaves it to the prefix.
if [ -z "${WINEARCH:-}" ] && [ -f "$program" ]; then
  pe=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
  case $(od -An -tx2 -j$((pe + 4)) -N2 "$program" | tr -d ' ') in
    014c) export WINEARCH=win32 ;;
    8664) export WINEARCH=win64 ;;
    *) echo "wine-run: $program is not a 32-bit or 64-bit x86 Windows program" >&2; exit 2 ;;
  esac
fi

# Under a lock: create the prefix on first use, and start a Wine server that
# outlives each program by a while (so a series of test programs does not pay
# Wine's start-up every time) together with Wine's own services. The services
# are started here with their output detached: started by the program, they
# would hold its output pipe open, and ctest would wait for them to end (the
# lock is closed for them likewise).
# A prefix that Wine fails to create is reported with Wine's messages (on
# stderr: ctest reads the test list from stdout) and, when this run made its
# folder, removed, so that the next run tries afresh rather than using half a
# prefix.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    log=$WINEPREFIX.boot.log
    made=
    [ -e "$WINEPREFIX" ] || made=1
    status=0
    wineboot -i </dev/null >"$log" 2>&1 9>&- || status=$?
    wineserver -w 9>&- 2>/dev/null || true
    if [ "$status" -ne 0 ] || [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine-run: wineboot could not create the Wine prefix $WINEPREFIX (code $status):" >&2
      cat "$log" >&2
      [ -z "$made" ] || rm -rf "$WINEPREFIX"
      exit 1
    fi
  fi
  if wineserver -p20 </dev/null >/dev/null 2>&1 9>&-; then
    if ! wine cmd /c exit </dev/null >"$WINEPREFIX.start.log" 2>&1 9>&-; then
      echo "wine-run: Wine's services did not start in $WINEPREFIX:" >&2
      cat "$WINEPREFIX.start.log" >&2
      exit 1
    fi
  fi
) 9>"$WINEPREFIX.lock"

exec wine "$program" "$@"

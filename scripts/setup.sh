#!/usr/bin/env bash
# Installs dependencies from Debian's packages. Usage: scripts/setup.sh [GROUP...]
#   run   what building and opening the program needs (scripts/deps/run.txt):
#         the compiler, cmake, ninja, Qt 6, the stand-in font, Xvfb and the
#         screenshot tools; scripts/run.sh installs this group;
#   all   (the default) every list in scripts/deps/*.txt, then the areas' extra
#         set-up steps (scripts/deps/*.sh): everything the tests need;
#   NAME  one list, scripts/deps/NAME.txt (e.g. "run packaging" for the .deb),
#         with its area's set-up steps (scripts/deps/NAME-*.sh).
# Lists hold one package a line, # comments. Harmless to run twice: only
# packages that are missing are installed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
(($#)) || set -- all

lists=()
steps=()
for group in "$@"; do
  case $group in
    all)
      lists+=("$here"/deps/*.txt)
      steps+=("$here"/deps/*.sh)
      ;;
    *)
      if [ ! -f "$here/deps/$group.txt" ]; then
        echo "setup: unknown group '$group' (run, all or a list of scripts/deps/)" >&2
        exit 2
      fi
      lists+=("$here/deps/$group.txt")
      steps+=("$here/deps/$group"-*.sh)
      ;;
  esac
done

mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}" | tr -d ' \t' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # Another install running at the same time is waited for, not failed on.
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq "${missing[@]}" >/dev/null
fi

# Extra set-up steps of an area, each idempotent.
for step in "${steps[@]}"; do
  [ -e "$step" ] && bash "$step"
done
echo "setup: the dependencies of $* are present"

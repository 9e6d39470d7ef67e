#!/usr/bin/env bash
# Installs every build and test dependency from Debian's packages.
# The package lists live in scripts/deps/*.txt (one package a line, # comments).
# Harmless to run twice: only packages that are missing are installed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here"/deps/*.txt | tr -d ' \t' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Extra set-up steps of an area (scripts/deps/*.sh), each idempotent.
for step in "$here"/deps/*.sh; do
  [ -e "$step" ] && bash "$step"
done
echo "setup: all dependencies present"

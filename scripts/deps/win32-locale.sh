#!/usr/bin/env bash
# The Windows end-to-end tests run Wine under LANG=ru_RU.UTF-8, which gives the
# program the Cyrillic ANSI code page 1251. Generates that locale once.
set -euo pipefail
if locale -a 2>/dev/null | grep -qiE '^ru_RU\.utf-?8$'; then
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ -f /etc/locale.gen ]; then
  "${sudo_cmd[@]}" sed -i -E 's/^#[[:space:]]*(ru_RU\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  grep -q '^ru_RU\.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'ru_RU.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
fi
"${sudo_cmd[@]}" locale-gen >/dev/null

#!/usr/bin/env bash
# Sway refuses to run as root: the Wayland tests run it as this unprivileged
# system user when they run as root (as in CI). Nothing to do for a normal
# user, or when the user exists.
set -euo pipefail
user=ohm-wayland
if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
fi

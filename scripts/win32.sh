#!/usr/bin/env bash
# The 32-bit Windows program on a real 32-bit Wine. This machine's Wine runs
# 64-bit programs only, and the i386 architecture must never be added to this
# machine (it breaks that Wine); so the 32-bit Wine lives in a Debian 12 root
# of its own, made with debootstrap (amd64, with i386 added inside the root
# alone), and the tests run there with this worktree bind-mounted at its own
# path. The win32 preset is built here, with Wine as its emulator; in the root:
#   - the win32 build's whole ctest suite in a 32-bit prefix (WINEARCH=win32):
#     the unit tests, the golden files, the end-to-end tests (the density
#     tests at 96, 120 and 144 dpi among them);
#   - the 32-bit installer's test (install, upgrade, start from the shortcut,
#     compute, uninstall);
#   - the request corpus through the 32-bit ohmcalc-batch.exe, whose answers
#     must be the native build's bytes.
#
# "win32.sh run" opens the 32-bit calculator from that root instead: on this
# X display when there is one (until it is closed), otherwise in a private
# Xvfb, whose screenshot it saves to build/win32/ohmcalc-screenshot.png.
#
# The root is kept in $OHM_ROOT_CACHE (default /var/cache/ohmcalc) and made
# again when its package list or the way it is made changes; without it the
# stage makes it from nothing. Every mount made is undone on the way out,
# whatever failed. Runs as root (debootstrap, chroot, mount).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
stage_started=$SECONDS
if [ "$(id -u)" -ne 0 ]; then
  echo "win32: runs as root (debootstrap, chroot and mount need it)" >&2
  exit 2
fi
mode=${1:-test}
case $mode in
  test | run) ;;
  *)
    echo "usage: scripts/win32.sh [run]" >&2
    exit 2
    ;;
esac
bash scripts/setup.sh run core packaging win32 win32-root >/dev/null
jobs=$(nproc)
src=$PWD
cache=${OHM_ROOT_CACHE:-/var/cache/ohmcalc}
root=$cache/win32-root
packages=scripts/deps/win32-root/packages.txt
suite=bookworm
mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security

step() {
  echo "--- win32: $* ($((SECONDS - stage_started)) s)"
}

# --- mounts, undone in reverse order on every way out -------------------------
mounts=()
mount_in() { # mount_in ROOT SOURCE TARGET [OPTIONS...]: a bind mount (or what OPTIONS say)
  local into=$1 from=$2 at=$1$3
  shift 3
  mkdir -p "$at"
  if (($#)); then
    mount "$@" "$from" "$at"
  else
    mount --bind "$from" "$at"
  fi
  mounts+=("$at")
}
# The processes still running in a root (a Wine server lingers a while after
# its last program) hold its mounts: they are ended first, each by its id.
stop_root_processes() {
  local into=$1 pid pids
  for attempt in 1 2 3 4 5; do
    pids=()
    for link in /proc/[0-9]*/root; do
      pid=${link#/proc/}
      pid=${pid%/root}
      [ "$(readlink "$link" 2>/dev/null)" = "$into" ] && pids+=("$pid")
    done
    ((${#pids[@]})) || return 0
    if ((attempt < 4)); then
      kill -TERM "${pids[@]}" 2>/dev/null || true
    else
      kill -KILL "${pids[@]}" 2>/dev/null || true
    fi
    sleep 1
  done
}
unmount_all() {
  local status=$? i
  trap - EXIT INT TERM
  for into in "$root" "$root.new"; do
    [ -d "$into" ] && stop_root_processes "$into"
  done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" ||
      echo "win32: could not unmount ${mounts[i]}" >&2
  done
  mounts=()
  local left
  left=$(findmnt -rn -o TARGET | grep -F "$cache/" || true)
  if [ -n "$left" ]; then
    echo "win32: still mounted: $left" >&2
    status=1
  fi
  echo "=== win32: the stage took $((SECONDS - stage_started)) s (exit code $status)"
  exit "$status"
}
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A run killed outright (SIGKILL: no trap runs) leaves its mounts behind, this
# folder's among them: they are undone before anything is removed, and nothing
# is removed while a mount stays under it (rm would go through it).
clear_stale_mounts() {
  local at
  for into in "$root" "$root.new"; do
    [ -d "$into" ] && stop_root_processes "$into"
  done
  while read -r at; do
    umount "$at" 2>/dev/null || umount -l "$at"
  done < <(findmnt -rn -o TARGET | grep -F "$cache/" | sort -r)
}
remove_root() { # remove_root FOLDER
  if findmnt -rn -o TARGET | grep -qF "$1/"; then
    echo "win32: $1 still has mounts; it is not removed" >&2
    exit 1
  fi
  rm -rf --one-file-system "$1"
}
mkdir -p "$cache"
# One run at a time uses the root: another waits for it.
exec 8>"$cache/win32-root.lock"
if ! flock -n 8; then
  echo "win32: waiting for another run that uses $root"
  flock 8
fi
clear_stale_mounts

mount_system() { # what apt, Wine and the tests need of the system in a root
  local into=$1
  mount_in "$into" proc /proc -t proc
  mount_in "$into" sysfs /sys -t sysfs
  mount_in "$into" /dev /dev
  mount_in "$into" devpts /dev/pts -t devpts -o newinstance,ptmxmode=0666
  mount_in "$into" shm /dev/shm -t tmpfs
}

# --- the root ------------------------------------------------------------------
# Its stamp: the package list and the part of this script that makes it.
stamp=$( (cat "$packages"; sed -n '/^make_root() {/,/^}/p' "$0") | sha256sum | cut -c1-16)
make_root() {
  local new=$root.new
  remove_root "$new"
  step "debootstrap $suite (amd64) into $new"
  debootstrap --arch=amd64 --variant=minbase "$suite" "$new" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 30 "$cache/debootstrap.log" >&2; exit 1; }
  # The root's own package sources; i386 for this root alone.
  cat >"$new/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
  cp /etc/resolv.conf "$new/etc/resolv.conf"
  mount_system "$new"
  chroot "$new" dpkg --add-architecture i386
  step "the root's packages (scripts/deps/win32-root/packages.txt)"
  local wanted
  wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$packages" | tr -d ' \t' | xargs)
  chroot "$new" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  chroot "$new" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends $wanted >"$cache/apt.log" 2>&1 ||
    { tail -n 30 "$cache/apt.log" >&2; exit 1; }
  printf 'ru_RU.UTF-8 UTF-8\nen_US.UTF-8 UTF-8\n' >"$new/etc/locale.gen"
  chroot "$new" locale-gen >/dev/null
  chroot "$new" apt-get clean
  # Nothing of this machine may leak in through the root: it is checked.
  if chroot "$new" dpkg --print-foreign-architectures | grep -qx i386 &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "win32: i386 is an architecture of the root alone, as it must be"
  else
    echo "win32: the root's architectures are wrong" >&2
    exit 1
  fi
  stop_root_processes "$new"
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}"
  done
  mounts=()
  echo "$stamp" >"$new/.ohmcalc-root"
  remove_root "$root"
  mv "$new" "$root"
}
if [ "$(cat "$root/.ohmcalc-root" 2>/dev/null)" = "$stamp" ]; then
  step "the cached root $root"
else
  make_root
fi
echo "win32: the root is $(du -sh --one-file-system "$root" | cut -f1)"

# --- the builds, here ------------------------------------------------------------
step "build: the win32 preset (Wine as its emulator), the native batch tool"
# Debian's Python, at the path that it has in the root as well (the tests run
# there); this machine's first python3 may be one of its own.
cmake --preset win32 -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build --preset win32 -j "$jobs"
# CI=true in the root whoever runs the stage: a harness that misses a tool
# there fails rather than skips, as the root is made to hold every tool.
in_root() { # in_root COMMAND...: in the worktree, in the root, with a clean environment
  chroot "$root" /usr/bin/env -i HOME=/root USER=root PATH=/usr/local/bin:/usr/bin:/bin \
    LANG="${LANG_IN_ROOT:-C.UTF-8}" CI=true ${DISPLAY_IN_ROOT:+DISPLAY="$DISPLAY_IN_ROOT"} \
    /bin/bash -c 'cd "$0" && exec "$@"' "$src" "$@"
}
if [ "$mode" = run ]; then
  mount_system "$root"
  mount_in "$root" "$src" "$src"
  exe=build/win32/src/shell/win32/ohmcalc.exe
  # The captions are Russian: the Cyrillic ANSI code page, as a Russian system has.
  export LANG_IN_ROOT=ru_RU.UTF-8
  if [ -n "${DISPLAY:-}" ] && [ -d /tmp/.X11-unix ]; then
    mount_in "$root" /tmp/.X11-unix /tmp/.X11-unix
    [ -n "${XAUTHORITY:-}" ] && cp "$XAUTHORITY" "$root/root/.Xauthority"
    [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ] && cp "$HOME/.Xauthority" "$root/root/.Xauthority"
    echo "win32: the 32-bit ohmcalc.exe on display $DISPLAY; close it to end"
    DISPLAY_IN_ROOT=$DISPLAY in_root scripts/wine-run.sh "$exe"
  else
    shot=build/win32/ohmcalc-screenshot.png
    echo "win32: no display; the 32-bit ohmcalc.exe in a private Xvfb"
    # Xvfb tells its display once it listens; the screenshot is taken once
    # the window is drawn (more colours than an empty screen has).
    in_root bash -c '
      exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
      xvfb=$!
      read -r -t 30 -u 3 number || { echo "win32: Xvfb did not start" >&2; exit 1; }
      export DISPLAY=:$number
      scripts/wine-run.sh "$0" & app=$!
      status=1
      for _ in $(seq 600); do
        if xdotool search --onlyvisible --name "^Рассчёт" >/dev/null 2>&1 &&
          import -window root "$1" 2>/dev/null && (($(identify -format %k "$1") > 4)); then
          status=0
          break
        fi
        sleep 0.2
      done
      ((status == 0)) || echo "win32: the window did not show within 120 s" >&2
      kill "$app" "$xvfb"
      wineserver -k 2>/dev/null || true
      exit "$status"' "$exe" "$shot"
    echo "win32: screenshot saved to $shot"
  fi
  exit 0
fi
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target ohmcalc-batch

step "the 32-bit installer and an earlier version to upgrade from"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/win32/CMakeCache.txt)
earlier=0.9.0
work=build/win32/stage
rm -rf "$work" build/win32/ohmcalc-*.zip
mkdir -p "$work"
(cd build/win32 && cpack -G ZIP >/dev/null)
python3 -m zipfile -e "build/win32/ohmcalc-$version-win32.zip" "$work"
files=$src/$work/ohmcalc-$version-win32
for v in "$version" "$earlier"; do
  makensis -V2 -WX -DVERSION="$v" -DARCH=win32 -DFILES="$files" -DICON="$src/resources/ohmcalc.ico" \
    -DOUTFILE="$src/$work/ohmcalc-$v-win32-setup.exe" packaging/windows/ohmcalc.nsi
done

# --- the tests, in the root --------------------------------------------------------
mount_system "$root"
mount_in "$root" "$src" "$src"
echo "win32: $(in_root wine --version) in the root"

step "the win32 suite (ctest --preset win32) in a 32-bit prefix"
rm -rf build/win32/wineprefix build/win32/wineprefix-e2e
in_root ctest --preset win32 -j "$jobs"

step "the 32-bit installer's test"
in_root env PYTHONPATH=tests python3 tests/win32/installer_wine_test.py \
  --installer "$work/ohmcalc-$version-win32-setup.exe" --version "$version" \
  --earlier "$work/ohmcalc-$earlier-win32-setup.exe" --earlier-version "$earlier" \
  --exe "$files/ohmcalc.exe" \
  --prefix build/win32/wineprefix-installer --out build/win32/installer-test

step "the corpus: native and 32-bit Windows batch tools, byte for byte"
in_root python3 tests/corpus/cross_diff.py --work build/win32/corpus --jobs "$jobs" \
  native=build/dev/tools/ohmcalc-batch \
  "win32=scripts/wine-run.sh build/win32/tools/ohmcalc-batch.exe"
step "done"

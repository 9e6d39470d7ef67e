#!/usr/bin/env bash
# Builds the packages and checks them:
#   - the Debian package from the release build (CPack, dependencies from
#     dpkg-shlibdeps), its control data, Debian's own checker (lintian: no
#     error and no warning; its informational remarks are shown, not
#     enforced), no library search path in the program (RPATH, RUNPATH),
#     and the installed program's end-to-end smoke test (opens,
#     10 and 40 give 20, closes with code 0);
#   - the Windows zips from the win64 and win32 builds, where those presets
#     exist: their contents, and that the program in them is stripped and
#     carries its manifest;
#   - the Windows installers (NSIS, packaging/windows/ohmcalc.nsi) beside
#     them, made from the zips' files: what each carries (the zip's program,
#     byte for byte), and for the 64-bit one the install, upgrade, start and
#     uninstall under Wine in a fresh prefix (tests/win32/installer_wine_test.py).
# Where the package is installed: with CI=true as root, into the system
# with apt-get (which resolves its dependencies for real) and removed again
# afterwards; otherwise unpacked with dpkg -x into a scratch root, with the
# dependencies only checked by a simulated apt-get install.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# The builds, the packaging tools, the smoke test's X tools, MinGW-w64 and Wine.
bash scripts/setup.sh run core qt packaging win32 >/dev/null
jobs=$(nproc)
scratch=$(mktemp -d)
# Set as soon as an install into the system is tried: a failed or
# interrupted install is purged as well. Both wait for another apt-get that
# holds the package database, rather than fail on it.
install_tried=
cleanup() {
  if [ -n "$install_tried" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y -qq ohmcalc >/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# --- Debian package ----------------------------------------------------------
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target ohmcalc ohmcalc_man_page ohmcalc_changelog
rm -f build/release/ohmcalc_*.deb
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/ohmcalc_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  if ! grep -q "\b$lib\b" <<<"$depends"; then
    echo "package: Depends lacks $lib: $depends" >&2
    exit 1
  fi
done
# Qt uses its Wayland platform on a Wayland desktop when that is installed, and
# its own texts in the user's language where they are.
recommends=$(dpkg-deb --field "$deb" Recommends)
for pkg in fonts-dejavu-extra qt6-wayland qt6-translations-l10n; do
  if ! grep -q "\b$pkg\b" <<<"$recommends"; then
    echo "package: Recommends lacks $pkg: $recommends" >&2
    exit 1
  fi
done
# The changelog's newest entry is the version being packaged.
version=$(dpkg-deb --field "$deb" Version)
newest=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/ohmcalc/changelog.gz | gzip -dc | sed -n 1p)
if [[ $newest != "ohmcalc ($version) "* ]]; then
  echo "package: the changelog's newest entry is not version $version: $newest" >&2
  exit 1
fi
echo "package: lintian"
lintian --display-info --pedantic --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2)

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  install_tried=1
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq "./$deb" >/dev/null
  app=/usr/bin/ohmcalc
  echo "package: installed with apt-get"
else
  apt-get install -s "./$deb" | grep -q '^Inst ohmcalc' ||
    { echo "package: apt-get cannot install $deb" >&2; exit 1; }
  dpkg -x "$deb" "$scratch/root"
  app=$scratch/root/usr/bin/ohmcalc
  echo "package: unpacked into a scratch root"
fi
# The program finds its libraries where the system keeps them, nowhere else:
# a search path of its own would be tried first on every start.
if readelf -d "$app" | grep -E -q '\((RPATH|RUNPATH)\)'; then
  echo "package: $app has a library search path of its own:" >&2
  readelf -d "$app" | grep -E '\((RPATH|RUNPATH)\)' >&2
  exit 1
fi
if ldd "$app" | grep -q 'not found'; then
  ldd "$app"
  exit 1
fi
PYTHONPATH=tests /usr/bin/python3 tests/e2e/ohmcalc_e2e.py smoke --app "$app" --out "$scratch/e2e"

# --- Windows zips and installers ---------------------------------------------
# check_installer PRESET SETUP ZIP_EXE: what the installer carries (7-Zip
# reads NSIS installers): the three files of the zip and the uninstaller, the
# program the zip's byte for byte, for the preset's processor.
check_installer() {
  local preset=$1 setup=$2 zip_exe=$3 listing want_arch
  listing=$(7z l "$setup")
  case $preset in
    win64) want_arch="NSIS-3 Unicode 64-bit" ;;
    win32) want_arch="NSIS-3 Unicode" ;;
  esac
  if ! grep -qx "SubType = $want_arch" <<<"$listing"; then
    echo "package: $setup is not a $want_arch installer:" >&2
    grep '^SubType' <<<"$listing" >&2
    exit 1
  fi
  7z x -y -o"$scratch/$preset-setup" "$setup" >/dev/null
  local files
  files=$(cd "$scratch/$preset-setup" && find . -path './$PLUGINSDIR' -prune -o -type f -printf '%P\n' | sort | xargs)
  if [ "$files" != "LICENSE README.md ohmcalc.exe uninstall.exe" ]; then
    echo "package: $setup carries unexpected files: $files" >&2
    exit 1
  fi
  if ! cmp -s "$zip_exe" "$scratch/$preset-setup/ohmcalc.exe"; then
    echo "package: the ohmcalc.exe in $setup is not the zip's" >&2
    exit 1
  fi
  echo "package: $setup ($(stat -c %s "$setup") bytes, $want_arch): $files; ohmcalc.exe the zip's"
}

for preset in win64 win32; do
  if ! cmake --list-presets 2>/dev/null | grep -q "\"$preset\""; then
    echo "package: no $preset preset; its zip and installer are skipped"
    continue
  fi
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target ohmcalc
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "build/$preset/CMakeCache.txt")
  rm -f build/"$preset"/ohmcalc-*.zip build/"$preset"/ohmcalc-*-setup.exe
  (cd build/"$preset" && cpack -G ZIP >/dev/null)
  zip=build/$preset/ohmcalc-$version-$preset.zip
  /usr/bin/python3 - "$zip" <<'PY'
import sys, zipfile
names = sorted(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist()
               if not n.endswith("/"))
print(f"package: {sys.argv[1]}: {names}")
if names != ["LICENSE", "README.md", "ohmcalc.exe"]:
    sys.exit("package: unexpected zip contents")
PY
  # The program in the zip is stripped: no symbol table, no debug sections
  # (the build tree's ohmcalc.exe keeps both).
  case $preset in
    win64) objdump=x86_64-w64-mingw32-objdump ;;
    win32) objdump=i686-w64-mingw32-objdump ;;
  esac
  /usr/bin/python3 -m zipfile -e "$zip" "$scratch/$preset"
  files=$scratch/$preset/ohmcalc-$version-$preset
  exe=$files/ohmcalc.exe
  sections=$("$objdump" -h "$exe")
  symbols=$("$objdump" -t "$exe")
  if grep -q ' \.debug' <<<"$sections" || ! grep -q '^no symbols' <<<"$symbols"; then
    echo "package: ohmcalc.exe in $zip is not stripped" >&2
    exit 1
  fi
  echo "package: $zip: ohmcalc.exe stripped, $(stat -c %s "$exe") bytes" \
    "($(stat -c %s "build/$preset/src/shell/win32/ohmcalc.exe") in the build tree)"
  /usr/bin/python3 tests/win32/manifest_check.py resources/ohmcalc.manifest "$exe"

  # The installer, from the zip's files; any warning of makensis fails it.
  setup=build/$preset/ohmcalc-$version-$preset-setup.exe
  makensis -V2 -WX -DVERSION="$version" -DARCH="$preset" -DFILES="$files" \
    -DICON="$PWD/resources/ohmcalc.ico" -DOUTFILE="$PWD/$setup" packaging/windows/ohmcalc.nsi
  check_installer "$preset" "$setup" "$exe"

  # The 64-bit installer under Wine (this Wine runs 64-bit programs only),
  # with an installer of an earlier version to upgrade from.
  if [ "$preset" = win64 ]; then
    earlier=0.9.0
    makensis -V2 -WX -DVERSION="$earlier" -DARCH="$preset" -DFILES="$files" \
      -DICON="$PWD/resources/ohmcalc.ico" -DOUTFILE="$scratch/ohmcalc-$earlier-$preset-setup.exe" \
      packaging/windows/ohmcalc.nsi
    started=$SECONDS
    PYTHONPATH=tests /usr/bin/python3 tests/win32/installer_wine_test.py --installer "$setup" \
      --version "$version" --earlier "$scratch/ohmcalc-$earlier-$preset-setup.exe" \
      --earlier-version "$earlier" --exe "$exe" --source . \
      --prefix "build/$preset/wineprefix-installer" --out "build/$preset/installer-test"
    echo "package: the installer's test under Wine took $((SECONDS - started)) s"
  fi
done
echo "package: all packages built and checked"

#!/usr/bin/env bash
# Static analysis of every source with the repository's configurations; each
# finding is printed, and any finding fails the run:
#   1. clang-format (.clang-format): every C++ file of src/ tests/ tools/
#      bench/ fuzz/ formatted as it should be;
#   2. clang-tidy (.clang-tidy) on the sources of the Linux build (dev preset)
#      and on those of the Windows build that the Linux build does not compile
#      or that hold code for Windows only (win64 preset, analysed for the
#      MinGW-w64 target with the cross compiler's C++ library and headers);
#   3. cppcheck on the same sources.
# Configures the dev and win64 presets when their compilation databases are
# missing.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# The tools, and what configuring the dev and win64 builds needs: a tool
# missing is reported as such, never as findings.
bash scripts/setup.sh run core qt format lint win32 >/dev/null || exit 1
jobs=$(nproc)
failed=()

# --- 1. Formatting -----------------------------------------------------------
mapfile -t formatted < <(find src tests tools bench fuzz -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' \) | sort)
echo "lint: clang-format on ${#formatted[@]} files"
if ! clang-format --dry-run -Werror "${formatted[@]}"; then
  failed+=("clang-format")
fi

# --- 2. clang-tidy -------------------------------------------------------------
for preset in dev win64; do
  if [ ! -f "build/$preset/compile_commands.json" ]; then
    cmake --preset "$preset" >/dev/null || { echo "lint: cannot configure $preset"; exit 1; }
  fi
done

# sources_of DATABASE MODE: the src/ files of a compilation database, once
# each. MODE "all" lists them all; "windows" only those that the dev build
# does not compile or that have code under _WIN32.
sources_of() {
  /usr/bin/python3 - "$1" "$2" build/dev/compile_commands.json <<'PY'
import json, os, sys
database, mode, linux = sys.argv[1:4]
root = os.getcwd()
def files(path):
    seen = []
    for entry in json.load(open(path)):
        f = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
        if f.startswith("src/") and f not in seen:
            seen.append(f)
    return seen
linux_files = set(files(linux))
for f in files(database):
    if mode == "all" or f not in linux_files or "_WIN32" in open(f, errors="replace").read():
        print(f)
PY
}

# Runs clang-tidy on files with extra arguments; prints every diagnostic
# (the compiler's count of warnings it suppressed in system headers aside).
tidy() {
  local database=$1
  shift
  local -a extra=()
  while [ "$1" != "--" ]; do
    extra+=("--extra-arg=$1")
    shift
  done
  shift
  # The compilation databases are GCC's: options clang does not know are no error.
  printf '%s\n' "$@" |
    xargs -P "$jobs" -n 1 clang-tidy -p "$database" --quiet \
      --extra-arg=-Wno-unknown-warning-option "${extra[@]}" 2>&1 |
    grep --line-buffered -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
  # The status of xargs: non-zero when any clang-tidy found something.
  return "${PIPESTATUS[1]}"
}

mapfile -t linux_sources < <(sources_of build/dev/compile_commands.json all)
echo "lint: clang-tidy on ${#linux_sources[@]} files of the Linux build"
tidy build/dev -- "${linux_sources[@]}" || failed+=("clang-tidy (Linux build)")

# The Windows build: clang for the MinGW-w64 target, with the C++ library and
# Windows headers the cross compiler uses (its own compiler headers are
# GCC's; clang brings its own).
mapfile -t windows_sources < <(sources_of build/win64/compile_commands.json windows)
windows_cxx=$(/usr/bin/python3 -c '
import json, shlex, sys
entry = json.load(open("build/win64/compile_commands.json"))[0]
print(entry["arguments"][0] if "arguments" in entry else shlex.split(entry["command"])[0])')
windows_args=(--target=x86_64-w64-mingw32)
while read -r dir; do
  dir=$(realpath "$dir")
  case $dir in
    /usr/lib/gcc/*/include | /usr/lib/gcc/*/include-fixed) ;;
    *) windows_args+=("-isystem$dir") ;;
  esac
done < <("$windows_cxx" -xc++ -E -v - </dev/null 2>&1 |
  sed -n '/#include <...> search starts here/,/End of search list/p' | grep '^ ')
echo "lint: clang-tidy on ${#windows_sources[@]} files of the Windows build"
tidy build/win64 "${windows_args[@]}" -- "${windows_sources[@]}" ||
  failed+=("clang-tidy (Windows build)")

# --- 3. cppcheck ---------------------------------------------------------------
# Qt's macros and the Windows API through cppcheck's configurations of them.
# A plain loop is kept where it reads more clearly than an algorithm, so that
# advice is off.
echo "lint: cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++20 --library=qt \
  --library=windows --inline-suppr --suppress=useStlAlgorithm --error-exitcode=1 --quiet \
  -I src "${linux_sources[@]}" "${windows_sources[@]}" || failed+=("cppcheck")

if [ ${#failed[@]} -ne 0 ]; then
  echo "lint: findings of $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')"
  exit 1
fi
echo "lint: clean"

#!/usr/bin/env bash
# Static analysis over src/ with the repository's configurations: clang-tidy
# (.clang-tidy, warnings are errors) on every source file of the dev build,
# then cppcheck. Expects the dev preset configured (compile_commands.json).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=build/dev
[ -f "$build/compile_commands.json" ] || cmake --preset dev >/dev/null

# Sources of this platform's build, from the compilation database.
mapfile -t sources < <(/usr/bin/python3 - "$build/compile_commands.json" <<'PY'
import json, os, sys
root = os.getcwd()
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path.startswith("src/") and path not in seen:
        seen.add(path)
        print(path)
PY
)
echo "lint: clang-tidy on ${#sources[@]} files"
# The compilation database is GCC's: options clang does not know are no error.
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null

# Qt's macros through cppcheck's Qt configuration. A plain loop is kept
# where it reads more clearly than an algorithm, so that advice is off.
echo "lint: cppcheck"
cppcheck --enable=warning,style,performance,portability --std=c++20 --library=qt \
  --inline-suppr --suppress=useStlAlgorithm --error-exitcode=1 --quiet -I src "${sources[@]}"
echo "lint: clean"

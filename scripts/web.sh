#!/usr/bin/env bash
# The calculator in a browser: the core, the window heart and the batch tool
# built for WebAssembly by emscripten; the core's tests, the golden files and
# one generated corpus run by Node (the corpus against the native batch tool,
# byte for byte); the page in Debian's headless Chromium; its size and
# start-up figure.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh >/dev/null
jobs=$(nproc)

echo "--- npm ci (playwright-core, pinned in tests/web/package-lock.json)"
(cd tests/web && npm ci --no-audit --no-fund)

echo "--- WebAssembly for Node: core, window heart and shared shell tests, golden files"
cmake --preset wasm-node >/dev/null
cmake --build --preset wasm-node -j "$jobs"
ctest --preset wasm-node -j "$jobs"

echo "--- the page"
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
page=build/wasm/src/shell/web/ohmcalc.html
size=$(gzip -9 -c "$page" | wc -c)
echo "web: $page is $(wc -c <"$page") bytes, $size bytes gzip -9"
if ((size > 100 * 1024)); then
  echo "web: the page with its WebAssembly exceeds 100 KB compressed" >&2
  exit 1
fi

echo "--- corpus: native x86-64 and WebAssembly batch tools, byte for byte"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs" --target ohmcalc-batch
if [[ -f tests/corpus/cross_diff.py ]]; then
  python3 tests/corpus/cross_diff.py --work build/web-corpus --jobs "$jobs" \
    native=build/dev/tools/ohmcalc-batch \
    "wasm=node build/wasm-node/tools/ohmcalc-batch.js"
else
  echo "web: tests/corpus/cross_diff.py is not in this tree; the corpus is not run" >&2
  exit 1
fi

echo "--- the page in Chromium"
(cd tests/web && node --test)

echo "--- start-up figure (report only)"
node bench/web/startup.mjs 10 || echo "web: the start-up figure could not be taken (report only)"

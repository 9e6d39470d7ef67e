#!/usr/bin/env bash
# The calculator in a browser: the core, the window heart and the batch tool
# built for WebAssembly by emscripten; the core's tests, the golden files and
# one generated corpus run by Node (the corpus against the native batch tool,
# byte for byte); the page in three browser engines, all Debian's (Chromium,
# Firefox ESR, WebKitGTK's MiniBrowser); its size and start-up figure.
#
# Node: Debian 12's own (18) is enough; any later one works too. The page
# tests need `node --test` and fetch (both in 18), and their pinned packages
# (tests/web/package-lock.json) are the last releases that still run on 18:
# playwright-core 1.61 and puppeteer-core 24.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh >/dev/null
jobs=$(nproc)

# Debian 12's nodejs comes without npm, which is Debian's package npm; a Node
# from elsewhere brings its own npm, which Debian's would conflict with, so
# npm is installed only where there is none.
if ! command -v npm >/dev/null; then
  echo "web: installing Debian's npm"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm >/dev/null
fi
if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 18 ? 0 : 1)'; then
  echo "web: Node $(node --version) is too old: the page tests need Node 18 or later" >&2
  exit 1
fi

echo "--- npm ci (playwright-core, puppeteer-core, pinned in tests/web/package-lock.json)"
# The drivers only: the browsers are Debian's, none is downloaded.
(cd tests/web &&
  PUPPETEER_SKIP_DOWNLOAD=1 PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)

echo "--- WebAssembly for Node: core and window heart tests, golden files"
cmake --preset wasm-node >/dev/null
cmake --build --preset wasm-node -j "$jobs"
ctest --preset wasm-node -j "$jobs"

echo "--- the page"
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
page=build/wasm/src/shell/web/ohmcalc.html
size=$(gzip -9 -c "$page" | wc -c)
echo "web: $page is $(wc -c <"$page") bytes, $size bytes gzip -9"
# The goal (docs/performance.md): at most 40,000 bytes gzip -9.
if ((size > 40000)); then
  echo "web: the page with its WebAssembly exceeds 40,000 bytes gzip -9" >&2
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

echo "--- the page in Chromium, Firefox ESR and WebKitGTK"
(cd tests/web && node --test)

echo "--- start-up figure against a static page (report only)"
node bench/web/startup.mjs 20 || echo "web: the start-up figure could not be taken (report only)"

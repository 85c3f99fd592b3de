#!/usr/bin/env bash
# Builds the core with Debian's emscripten into build-web/ (the web
# preset): the core's
# test programs and the package, build-web/web/package/ (vellum.js and
# its .wasm, the HTML canvas, the type declarations and the example page).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web
# emscripten's JavaScript tools need Debian's acorn, which a node from
# elsewhere does not look for in Debian's folder of node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web
cmake --build --preset web -j "${VELLUM_JOBS:-$(nproc)}"

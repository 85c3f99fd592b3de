#!/usr/bin/env bash
# Builds the core with Debian's emscripten into build-web/: the core's
# test programs and the package, build-web/web/package/ (vellum.js and
# its .wasm, the HTML canvas, the type declarations and the example page).
set -euo pipefail
cd "$(dirname "$0")/.."

web/install-deps.sh
# emscripten's JavaScript tools need Debian's acorn, which a node from
# elsewhere does not look for in Debian's folder of node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUM_WERROR=ON
cmake --build build-web -j "${VELLUM_JOBS:-$(nproc)}"

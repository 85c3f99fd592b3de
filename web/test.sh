#!/usr/bin/env bash
# The WebAssembly build's tests: the core's GoogleTest suites under node,
# the JavaScript API under node, and the example page in headless
# Chromium checked against the native vellum check and hit.
set -euo pipefail
cd "$(dirname "$0")/.."

web/build.sh
jobs=${VELLUM_JOBS:-$(nproc)}
ctest --test-dir build-web --output-on-failure -j "$jobs"

# The native command the browser test compares with.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON > /dev/null
cmake --build build -j "$jobs" --target vellum

export VELLUM_WEB_PACKAGE=$PWD/build-web/web/package
export VELLUM_CLI=$PWD/build/cli/vellum
node --test web/test/

# The package that a web project installs packs.
(cd build-web/web/package && npm pack --dry-run --silent > /dev/null)

#!/usr/bin/env bash
# The WebAssembly build's tests: the core's GoogleTest suites under node,
# the JavaScript API under node, and the example page in headless
# Chromium checked against the native vellum check and hit.
set -euo pipefail
cd "$(dirname "$0")/.."

web/build.sh
jobs=${VELLUM_JOBS:-$(nproc)}
ctest --preset web -j "$jobs"

# The native command the browser test compares with, the test preset's,
# which scripts/test.sh has built already.
cmake --preset test > /dev/null
cmake --build --preset test -j "$jobs" --target vellum

export VELLUM_WEB_PACKAGE=$PWD/build-web/web/package
export VELLUM_CLI=$PWD/build-test/cli/vellum
node --test web/test/

# The package that a web project installs packs.
(cd build-web/web/package && npm pack --dry-run --silent > /dev/null)

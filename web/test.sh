#!/usr/bin/env bash
# The WebAssembly build's tests: the core's GoogleTest suites under node,
# the JavaScript API under node (its values against the server's case
# table, its names against the member tables), the example page and the
# HTML canvas in headless Chromium checked against the native vellum check
# and hit, a bundle made by esbuild, and the declarations under tsc.
set -euo pipefail
cd "$(dirname "$0")/.."

web/build.sh
jobs=${VELLUM_JOBS:-$(nproc)}
ctest --preset web -j "$jobs"

# The native command the browser tests compare with, and the member
# tables' names that the API's bound names are checked against: the test
# preset's, which scripts/test.sh has built already.
cmake --preset test > /dev/null
cmake --build --preset test -j "$jobs" --target vellum vellum_dts
build-test/server/vellum_dts --names build-test/server/member_names.json

export VELLUM_WEB_PACKAGE=$PWD/build-web/web/package
export VELLUM_CLI=$PWD/build-test/cli/vellum
export VELLUM_MEMBER_NAMES=$PWD/build-test/server/member_names.json
node --test web/test/*_test.mjs

# The package that a web project installs packs.
(cd build-web/web/package && npm pack --dry-run --silent > /dev/null)

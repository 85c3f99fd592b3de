#!/usr/bin/env bash
# Times DataLoad and DataSave of 100,000 shapes in the WebAssembly build
# under node against the native build on the same file (target: within
# 2x), the package's load() and save() of the text against them (within
# 1.2x), and prints the module's size gzipped (figures in bench/RESULTS.md).
set -euo pipefail
cd "$(dirname "$0")/.."

web/build.sh
cmake --preset bench
cmake --build --preset bench -j "${VELLUM_JOBS:-$(nproc)}" --target vellum_picture_file_times
node web/bench/picture_files.mjs "$PWD/build-web/web/package" "$PWD/build-bench/bench/vellum_picture_file_times"

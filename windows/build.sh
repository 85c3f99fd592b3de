#!/usr/bin/env bash
# Cross-builds VellumServer.dll and the C++ test client with mingw-w64:
# build-win32/ for 32-bit Windows, build-win64/ for 64-bit Windows (the
# win32 and win64 presets).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows

jobs=${VELLUM_JOBS:-$(nproc)}
for preset in win32 win64; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
done

#!/usr/bin/env bash
# Cross-builds VellumServer.dll and the C++ test client with mingw-w64:
# build-win32/ for 32-bit Windows, build-win64/ for 64-bit Windows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh windows

jobs=${VELLUM_JOBS:-$(nproc)}
for target in win32:i686 win64:x86_64; do
  folder=build-${target%%:*}
  cmake -S . -B "$folder" -G Ninja --toolchain "windows/toolchain-${target#*:}.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVELLUM_WERROR=ON -DVELLUM_BUILD_TESTS=OFF
  cmake --build "$folder" -j "$jobs"
done

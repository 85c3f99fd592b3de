#!/usr/bin/env bash
# Times a property get through VellumServer.dll's own IDispatch::Invoke
# against the system's standard dispatch (CreateStdDispatch over the same
# type information), in one run of bench/standard_dispatch_timing.cpp under
# 64-bit Wine, in a throwaway prefix. Its figures are in bench/RESULTS.md.
# Not part of the test run: timings are read, not passed or failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh windows

cmake --preset win64
cmake --build --preset win64 -j "${VELLUM_JOBS:-$(nproc)}" --target vellum_bench_standard_dispatch vellum_server_module

wine64=$(dpkg -L wine64 | grep -m1 -E '/wine/wine64$')
wineserver=$(dpkg -L wine64 | grep -m1 -E '/wine/wineserver64$')
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vellum-wine-bench.XXXXXX")
export WINEPREFIX
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

timeout 120 "$wine64" wineboot --init
"$wineserver" -w
timeout 300 "$wine64" build-win64/bench/vellum_bench_standard_dispatch.exe "Z:${root//\//\\}\\build-win64\\windows\\VellumServer.dll"

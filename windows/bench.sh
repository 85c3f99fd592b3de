#!/usr/bin/env bash
# Times a property get through VellumServer.dll's own IDispatch::Invoke
# against the system's standard dispatch (CreateStdDispatch over the same
# type information), in one run of bench/standard_dispatch_timing.cpp under
# 64-bit Wine, in a throwaway prefix; then the same get from a second
# single-threaded apartment through proxies, early- and late-bound
# (bench/apartment_call_timing.cpp), on our Linux platform and on Wine's COM
# with the DLL, with the ratios of the medians. Its figures are in
# bench/RESULTS.md. Not part of the test run: timings are read, not passed
# or failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh windows

cmake --preset win64
cmake --build --preset win64 -j "${VELLUM_JOBS:-$(nproc)}" --target vellum_bench_standard_dispatch \
  vellum_bench_apartment_calls vellum_server_module
scripts/install-deps.sh bench
cmake --preset bench
cmake --build --preset bench -j "${VELLUM_JOBS:-$(nproc)}" --target vellum_bench_apartment_calls vellum_server_module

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

# Calls between apartments: the same program, registering the server in a
# registry of its own on Linux and in the throwaway prefix under Wine.
# The registry file is trusted only in a folder of the user's own.
registry=$(mktemp -d)
linux_figures=$(VELLUM_REGISTRY_FILE=$registry/registry.txt timeout 300 build-bench/bench/vellum_bench_apartment_calls \
  build-bench/server/libVellumServer.so)
rm -rf "$registry"
wine_figures=$(timeout 300 "$wine64" build-win64/bench/vellum_bench_apartment_calls.exe \
  "Z:${root//\//\\}\\build-win64\\windows\\VellumServer.dll" | tr -d '\r')
echo
echo "On our Linux platform: $linux_figures"
echo
echo "On Wine's COM with VellumServer.dll: $wine_figures"
echo
median_of() { sed -n "s/^$2 .*median *\([0-9.]*\) .*/\1/p" <<<"$1"; }
for form in early-bound late-bound; do
  ours=$(median_of "$linux_figures" "$form")
  theirs=$(median_of "$wine_figures" "$form")
  awk -v form="$form" -v ours="$ours" -v theirs="$theirs" \
    'BEGIN { printf "%s from a second apartment: ratio (ours / Wine, medians) %.3f (target at most 0.5)\n", form, ours / theirs }'
done

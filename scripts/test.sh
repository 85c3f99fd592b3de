#!/usr/bin/env bash
# Builds the project and runs the whole test suite, in named stages that
# each print their time:
#   format      the C++ files laid out as .clang-format says (scripts/check-format.sh)
#   build       build/ with warnings as errors, the benchmarks included
#   tests       every test there
#   benchmarks  each benchmark program once, briefly (figures: scripts/bench.sh)
#   asan        build-asan/ and every test under AddressSanitizer and
#               UndefinedBehaviorSanitizer
#   tsan        build-tsan/ and the tests labelled "threads" under ThreadSanitizer
#   fuzz        each fuzz target for a short time (build-fuzz/, see scripts/fuzz.sh)
#   install     installed, packaged and used by a host as a user would
#               (scripts/test-install.sh)
#   web         the core as a JavaScript module: its suites and its API under
#               node, and the example page in headless Chromium (web/test.sh)
#   wine        VellumServer.dll for 32-bit and 64-bit Windows, registered and
#               driven from VBScript, JScript and C++ under Wine
# Any failure or sanitizer report fails the run, naming its stage.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${VELLUM_JOBS:-$(nproc)}
timings=()
current=""

report() {
  local status=$?
  if [ ${#timings[@]} -gt 0 ]; then
    echo
    echo "Stages:"
    printf '  %s\n' "${timings[@]}"
  fi
  if [ "$status" -ne 0 ] && [ -n "$current" ]; then
    echo "FAILED in stage $current"
  fi
}
trap report EXIT

# stage NAME COMMAND...: runs the command as the stage NAME and times it.
stage() {
  current=$1
  shift
  echo
  echo "=== stage $current"
  local started=$SECONDS
  "$@"
  local took=$((SECONDS - started))
  echo "=== stage $current: ${took} s"
  timings+=("$(printf '%-11s %5d s' "$current" "$took")")
  current=""
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON \
    -DVELLUM_BUILD_TESTS=ON -DVELLUM_BUILD_BENCHMARKS=ON -DVELLUM_SANITIZE=
  cmake --build build -j "$jobs"
}

address_sanitizer() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUM_WERROR=ON \
    -DVELLUM_BUILD_TESTS=ON -DVELLUM_BUILD_BENCHMARKS=OFF -DVELLUM_SANITIZE=address
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

# Only the programs labelled "threads" are built and run here.
thread_sanitizer() {
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON \
    -DVELLUM_BUILD_TESTS=ON -DVELLUM_BUILD_BENCHMARKS=OFF -DVELLUM_SANITIZE=thread
  cmake --build build-tsan -j "$jobs" --target threads_tests
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
}

stage deps scripts/install-deps.sh test
stage format scripts/check-format.sh
stage build build
stage tests ctest --test-dir build --output-on-failure -j "$jobs" -LE bench
stage benchmarks ctest --test-dir build --output-on-failure -L bench
stage asan address_sanitizer
stage tsan thread_sanitizer
stage fuzz scripts/fuzz.sh
stage install scripts/test-install.sh
stage web web/test.sh
stage wine windows/run-wine-tests.sh

#!/usr/bin/env bash
# Builds the project and runs the whole test suite, in named stages that
# each print their time; with stage names, only those stages (after
# installing what they need):
#   format      the C++ files laid out as .clang-format says (scripts/check-format.sh)
#   build       build-test/ (the test preset) with warnings as errors, the
#               benchmarks included
#   tests       every test there
#   benchmarks  each benchmark program there once, briefly (figures: scripts/bench.sh)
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
# e.g. scripts/test.sh build tests. Any failure or sanitizer report fails
# the run, naming its stage. Each build folder is its preset's
# (CMakePresets.json).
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
  cmake --preset test
  cmake --build --preset test -j "$jobs"
}

address_sanitizer() {
  cmake --preset asan
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
}

# Only the programs labelled "threads" are built and run here.
thread_sanitizer() {
  cmake --preset tsan
  cmake --build --preset tsan -j "$jobs"
  ctest --preset tsan -j "$jobs"
}

all_stages=(format build tests benchmarks asan tsan fuzz install web wine)
stages=("${@:-${all_stages[@]}}")
# What each stage needs installed (scripts/install-deps.sh).
uses=()
for name in "${stages[@]}"; do
  case $name in
    format) uses+=(format) ;;
    build | tests | benchmarks | asan | tsan) uses+=(unit) ;;
    fuzz) uses+=(fuzz) ;;
    install) uses+=(install) ;;
    web) uses+=(web) ;;
    wine) uses+=(windows unit) ;;
    *)
      echo "test.sh: unknown stage '$name' (${all_stages[*]})" >&2
      exit 2
      ;;
  esac
done
if [ $# -eq 0 ]; then
  uses=(test)
fi

# run_stage NAME: the stage NAME when it was asked for.
run_stage() {
  local name=$1
  shift
  if printf '%s\n' "${stages[@]}" | grep -qx "$name"; then
    stage "$name" "$@"
  fi
}

stage deps scripts/install-deps.sh "${uses[@]}"
run_stage format scripts/check-format.sh
run_stage build build
run_stage tests ctest --preset test -j "$jobs"
run_stage benchmarks ctest --preset benchmarks
run_stage asan address_sanitizer
run_stage tsan thread_sanitizer
run_stage fuzz scripts/fuzz.sh
run_stage install scripts/test-install.sh
run_stage web web/test.sh
run_stage wine windows/run-wine-tests.sh

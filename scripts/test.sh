#!/usr/bin/env bash
# Builds the project and runs the whole test suite twice: once in build/
# with warnings as errors, once in build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer. Then the threading tests run once more in
# build-tsan/ under ThreadSanitizer. Any failure or sanitizer report fails
# the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUM_WERROR=ON -DVELLUM_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Only the tests of calls between threads, so that only their programs are built.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON -DVELLUM_SANITIZE_THREAD=ON
cmake --build build-tsan -j "$jobs" --target platform_test
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(Marshal|MarshalServer|MarshalStress|Wait)Test\.'

#!/usr/bin/env bash
# Builds the project and runs the whole test suite twice: once in build/
# with warnings as errors, once in build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer. Then runs the threads test under
# ThreadSanitizer (build-tsan/) and each fuzz target for 30 seconds
# (build-fuzz/, see scripts/fuzz.sh). Any failure or sanitizer report
# fails the run.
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

# Only the threads test needs ThreadSanitizer, so only it is built there.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread"
cmake --build build-tsan -j "$jobs" --target vellum_threads_test
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/reliability/vellum_threads_test

scripts/fuzz.sh

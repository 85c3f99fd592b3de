#!/usr/bin/env bash
# Builds the project and runs the whole test suite twice: once in build/
# with warnings as errors, once in build-asan/ under AddressSanitizer and
# UndefinedBehaviorSanitizer. Then runs the threading tests under
# ThreadSanitizer (build-tsan/) and each fuzz target for 30 seconds
# (build-fuzz/, see scripts/fuzz.sh), and tests the installation and the
# Debian packages (scripts/test-install.sh). Any failure or sanitizer report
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

# Only the threading tests need ThreadSanitizer, so only their programs are
# built there: the core's threads test and the calls between apartments.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON \
  "-DCMAKE_CXX_FLAGS=-fsanitize=thread -fno-omit-frame-pointer" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread"
cmake --build build-tsan -j "$jobs" --target vellum_threads_test platform_test server_apartment_test
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build-tsan/tests/reliability/vellum_threads_test
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^(Marshal|MarshalServer|MarshalStress|Wait|PictureApartment|EarlyBoundApartment)Test\.'

scripts/fuzz.sh

# Installed, packaged and used by a host as a user would (scripts/test-install.sh).
scripts/test-install.sh

# The core as a JavaScript module: its suites and its API under node, and
# the example page in headless Chromium.
web/test.sh

# VellumServer.dll for 32-bit and 64-bit Windows, registered and driven from
# VBScript, JScript and C++ under Wine.
windows/run-wine-tests.sh

#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ (the bench preset: Release, no
# tests) and runs every one with
# five repetitions, printing the mean, median and spread of each row.
# Not part of scripts/test.sh: timings are read, not passed or failed.
# Extra arguments go to every benchmark program, e.g.
#   scripts/bench.sh --benchmark_filter=DataLoad
# With --wine alone it runs instead windows/bench.sh: our DLL's Invoke
# against the system's standard dispatch, under Wine, and a get from a
# second apartment through proxies on our platform against Wine's COM.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --wine ]; then
  exec windows/bench.sh
fi

scripts/install-deps.sh bench

cmake --preset bench
cmake --build --preset bench -j "${VELLUM_JOBS:-$(nproc)}"

for program in build-bench/bench/vellum_bench_*; do
  [ -x "$program" ] || continue
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done

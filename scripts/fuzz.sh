#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each one, all at once, for a
# fixed time. Any crash, leak, hang, sanitizer report or broken law fails
# the run; the input that caused it is kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh             30 seconds a target (part of scripts/test.sh)
#   scripts/fuzz.sh --long [S]  S seconds a target, 1800 unless given
#
# Seeds come from fuzz/seeds/NAME/ and, for data_load, the sample pictures
# in examples/; what the fuzzers learn is kept in build-fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
if [ "${1:-}" = "--long" ]; then
  seconds=${2:-1800}
fi

scripts/install-deps.sh fuzz

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/artifacts

# Every NAME_fuzz.cpp in fuzz/ is a target.
targets=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("${name%_fuzz}")
done
pids=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=(fuzz/seeds/"$target")
  if [ "$target" = data_load ] && [ -d examples ]; then
    seeds+=(examples)
  fi
  build-fuzz/vellum_fuzz_"$target" "$corpus" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix=build-fuzz/artifacts/"$target"- \
    > build-fuzz/"$target".log 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: $(grep -E '^Done [0-9]+ runs' build-fuzz/"${targets[$i]}".log || echo done)"
  else
    echo "fuzz ${targets[$i]}: FAILED, see build-fuzz/${targets[$i]}.log"
    tail -n 40 build-fuzz/"${targets[$i]}".log
    failed=1
  fi
done
exit $failed

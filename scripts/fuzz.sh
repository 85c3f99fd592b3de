#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each one, all at once, for a
# fixed time. Any crash, leak, hang, sanitizer report or broken law fails
# the run; the input that caused it is kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh             30 seconds for each of the first four targets,
#                               20 for the others (part of scripts/test.sh)
#   scripts/fuzz.sh --long [S]  S seconds a target, 1800 unless given
#   scripts/fuzz.sh --coverage  builds the targets with clang's source coverage
#                               in build-fuzz-coverage/, replays the corpora kept
#                               in the repository once and prints the line
#                               coverage of each folder
#
# Seeds come from fuzz/seeds/NAME/ and, for data_load, the sample pictures
# in examples/; what the fuzzers learn is kept in build-fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=short
seconds=
case "${1:-}" in
  --long) mode=long; seconds=${2:-1800} ;;
  --coverage) mode=coverage ;;
esac

scripts/install-deps.sh fuzz

# Every NAME_fuzz.cpp in fuzz/ is a target.
targets=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("${name%_fuzz}")
done

# A target's corpus kept in the repository.
corpora_of() {
  local target=$1
  echo fuzz/seeds/"$target"
  if [ "$target" = data_load ] && [ -d examples ]; then
    echo examples
  fi
}

if [ "$mode" = coverage ]; then
  build=build-fuzz-coverage
  cmake --preset fuzz-coverage
  cmake --build --preset fuzz-coverage -j "${VELLUM_JOBS:-$(nproc)}"
  rm -rf "$build"/profiles
  mkdir -p "$build"/profiles
  objects=()
  for target in "${targets[@]}"; do
    mapfile -t corpora < <(corpora_of "$target")
    LLVM_PROFILE_FILE="$build/profiles/$target-%p.profraw" \
      "$build"/fuzz/vellum_fuzz_"$target" -runs=0 "${corpora[@]}" > "$build/$target.log" 2>&1
    objects+=(-object "$build/fuzz/vellum_fuzz_$target")
  done
  llvm-profdata merge -sparse "$build"/profiles/*.profraw -o "$build"/corpora.profdata
  # The platform library is a shared one of its own.
  objects+=(-object "$build/fuzz/platform/libvellum-platform.so")
  # And the server module is the one the activation and marshal targets load.
  objects+=(-object "$build/fuzz/server/libVellumServer.so")
  llvm-cov report -instr-profile="$build"/corpora.profdata "${objects[@]}" \
    -ignore-filename-regex='(/usr/|/fuzz/|/tests/)' > "$build"/report.txt
  # Sums the Lines and Missed Lines columns by the folder below the root.
  root=$(pwd)/
  awk -v root="$root" '
    $1 ~ /\.(cpp|h)$/ {
      file = $1; sub("^" root, "", file)
      # Headers are seen through the links of the build tree, include/NAME/FOLDER.
      sub("^'"$build"'/include/[^/]*/", "", file)
      split(file, parts, "/"); folder = parts[1]
      lines[folder] += $8; missed[folder] += $9
    }
    END {
      for (folder in lines) {
        printf "%-10s %8d %8d %6.1f%%\n", folder, lines[folder], missed[folder],
          lines[folder] ? 100 * (lines[folder] - missed[folder]) / lines[folder] : 0
      }
    }' "$build"/report.txt | sort > "$build"/folders.txt
  printf "%-10s %8s %8s %7s\n" folder lines missed cover
  cat "$build"/folders.txt
  exit 0
fi

cmake --preset fuzz
cmake --build --preset fuzz -j "${VELLUM_JOBS:-$(nproc)}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build-fuzz/artifacts

# The short run keeps the whole test run within its time: the first
# targets 30 seconds, the ones added since 20.
short_seconds() {
  case "$1" in
    next_token | serialization | data_load | dispatch) echo 30 ;;
    *) echo 20 ;;
  esac
}

pids=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  mapfile -t seeds < <(corpora_of "$target")
  time=$seconds
  [ "$mode" = short ] && time=$(short_seconds "$target")
  build-fuzz/fuzz/vellum_fuzz_"$target" "$corpus" "${seeds[@]}" \
    -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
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

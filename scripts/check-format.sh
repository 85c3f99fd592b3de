#!/usr/bin/env bash
# Lists the C++ files that clang-format would change, with the lines that
# differ, and fails when there are any. With --fix it formats them instead.
# Files may be given; by default every tracked .cpp and .h file.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
if [ "${1:-}" = "--fix" ]; then
  fix=true
  shift
fi

scripts/install-deps.sh format

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  readarray -t files < <(git ls-files '*.cpp' '*.h')
fi

if $fix; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi

unformatted=0
for file in "${files[@]}"; do
  if ! clang-format --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
    unformatted=$((unformatted + 1))
  fi
done
if [ "$unformatted" -ne 0 ]; then
  echo "$unformatted file(s) differ from .clang-format; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi

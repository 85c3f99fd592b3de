#!/usr/bin/env bash
# compare_results.sh OURS THEIRS...: sets the agreement cases' lines from
# our platform (OURS) beside those from each run on the real one (THEIRS,
# say the 32-bit and the 64-bit one), case by case (the text before " => ").
# Fails on a case that only one side has, on a case written twice, on any
# difference that no entry of known_differences.txt (beside this script)
# allows, and on an entry that no difference of any run needs any more.
# Prints each failure and a summary line a run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ours=$1
shift
theirs=$*

awk -v ours="$ours" -v theirs="$theirs" -F'\t' '
  function key_of(line) { return substr(line, 1, index(line, " => ") - 1) }
  function result_of(line) { return substr(line, index(line, " => ") + 4) }
  function read_side(file, results, side,    line, key) {
    while ((getline line < file) > 0) {
      if (index(line, " => ") == 0) { print "FAILED: " side " line without \" => \": " line; failed++; continue }
      key = key_of(line)
      if (key in results) { print "FAILED: " side " writes the case twice: " key; failed++ }
      results[key] = result_of(line)
    }
    close(file)
  }
  FNR == NR {
    if ($0 ~ /^#/ || $0 ~ /^[ \t]*$/) next
    if (NF != 2 || $2 == "") { print "FAILED: known difference without its reason: " $0; failed++; next }
    patterns[++pattern_count] = $1
    reasons[pattern_count] = $2
    next
  }
  END {
    read_side(ours, mine, "ours")
    runs = split(theirs, files, " ")
    for (run = 1; run <= runs; run++) {
      delete real
      cases = agreed = listed = 0
      before = failed
      read_side(files[run], real, files[run])
      for (key in mine) {
        cases++
        if (!(key in real)) { print "FAILED: only ours has: " key; failed++; continue }
        if (mine[key] == real[key]) { agreed++; continue }
        allowed = 0
        for (i = 1; i <= pattern_count; i++) {
          if (key ~ patterns[i]) { allowed = i; break }
        }
        if (allowed) { used[allowed]++; listed++; continue }
        print "FAILED: " key "\n  ours:   " mine[key] "\n  theirs: " real[key]
        failed++
      }
      for (key in real) {
        if (!(key in mine)) { print "FAILED: only " files[run] " has: " key; failed++ }
      }
      printf "%s: %d cases, %d agree, %d differ as listed, %d failed\n", files[run], cases, agreed, listed, failed - before
    }
    for (i = 1; i <= pattern_count; i++) {
      if (!(i in used)) { print "FAILED: known difference that no case shows any more: " patterns[i]; failed++ }
    }
    exit failed > 0
  }
' "$here/known_differences.txt"

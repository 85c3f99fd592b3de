#!/usr/bin/env bash
# Builds VellumServer.dll for 32-bit and 64-bit Windows and tests each the
# way its users use it, under Wine in a throwaway prefix: registered with
# regsvr32, driven from VBScript and JScript (cscript) and from a C++
# client, then unregistered, which must leave no registry key behind.
# Every suite must end with its "N passed, N failed" line and exit 0.
# The agreement cases (tests/agreement/) run here twice, on our platform in
# the Linux build ($VELLUM_LINUX_BUILD, else build-test/, the test preset's)
# and on Wine's oleaut32, and their results must agree but for the known
# differences.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

windows/build.sh

if [ -n "${VELLUM_LINUX_BUILD:-}" ]; then
  linux_build=$VELLUM_LINUX_BUILD
else
  linux_build=$root/build-test
  scripts/install-deps.sh unit
  cmake --preset test > /dev/null
fi
cmake --build "$linux_build" -j "${VELLUM_JOBS:-$(nproc)}" --target vellum_agreement vellum_server_module

started=$SECONDS

# Debian keeps the 64-bit loader off PATH; plain `wine` there may be either.
# Each loader is the file of that name in Wine's library folder.
loader_of() { dpkg -L "$1" | grep -m1 -E "/wine/$2\$"; }
wine64=$(loader_of wine64 wine64)
wine32=$(loader_of wine32 wine)
wineserver=$(loader_of wine64 wineserver64)

export WINEDEBUG=-all
# No Mono or Gecko installer: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vellum-wine.XXXXXX")
export WINEPREFIX
scratch=$WINEPREFIX/drive_c/vellum-tests
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Z: is the root of the Linux file system in every Wine prefix.
windows_path() { local path=${1//\//\\}; printf 'Z:%s' "$path"; }

# A hung Windows program (say, one waiting on a dialog nobody sees) fails
# the run instead of stopping it.
run_wine() { timeout 120 "$@"; }

echo "Making a Wine prefix in $WINEPREFIX"
run_wine "$wine64" wineboot --init
run_wine "$wineserver" -w
mkdir -p "$scratch"
echo "Wine prefix ready after $((SECONDS - started)) s"

total_passed=0
total_failed=0
failures=()

# run_suite NAME COMMAND...: runs a suite that prints its own
# "N passed, N failed" line last and exits non-zero on failure; both count.
run_suite() {
  local name=$1
  shift
  echo "== $name"
  local output status=0
  output=$(run_wine "$@" 2>&1 | tr -d '\r') || status=$?
  printf '%s\n' "$output"
  local summary
  summary=$(printf '%s\n' "$output" | grep -E '^[0-9]+ passed, [0-9]+ failed$' | tail -n 1 || true)
  if [ -z "$summary" ]; then
    echo "$name: FAILED, no result line (exit status $status)"
    failures+=("$name")
    total_failed=$((total_failed + 1))
    return
  fi
  local passed=${summary%% passed*}
  local failed=${summary#*, }
  failed=${failed%% failed}
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  if [ "$status" -ne 0 ] || [ "$failed" -ne 0 ] || [ "$passed" -eq 0 ]; then
    echo "$name: FAILED (exit status $status)"
    failures+=("$name")
    [ "$failed" -ne 0 ] || total_failed=$((total_failed + 1))
  fi
}

# check NAME COMMAND...: one step that counts as one passed or failed test.
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    total_passed=$((total_passed + 1))
  else
    echo "FAILED: $name"
    failures+=("$name")
    total_failed=$((total_failed + 1))
  fi
}

# Every identifier of the type library, its classes and interfaces, and the
# program id: none of them may appear in the registry after unregistering.
mapfile -t registered_names < <(grep -oiE 'uuid\([0-9a-f-]{36}\)' server/VellumServer.idl | sed -E 's/uuid\((.*)\)/\1/')
registered_names+=("VellumServer.vl_Picture")

# The 64-bit registry editor sees both views: the 32-bit one is its
# Wow6432Node. registry_mentions_server fails (2) when it cannot read the
# registry, so that a failed export never passes for a clean registry.
registry_mentions_server() {
  local export_file=$scratch/classes.reg
  for hive in 'HKEY_LOCAL_MACHINE\Software\Classes' 'HKEY_CURRENT_USER\Software'; do
    rm -f "$export_file"
    if ! run_wine "$wine64" regedit /E "$(windows_path "$export_file")" "$hive" || [ ! -s "$export_file" ]; then
      echo "cannot export $hive"
      return 2
    fi
    iconv -f UTF-16 -t UTF-8 "$export_file" > "$export_file.txt"
    if grep -qiF "${registered_names[@]/#/-e}" "$export_file.txt"; then
      return 0
    fi
  done
  return 1
}
registry_is_clean() {
  local status=0
  registry_mentions_server || status=$?
  [ "$status" -eq 1 ]
}

check "agreement cases on our platform" "$linux_build/tests/agreement/vellum_agreement" \
  "$linux_build/server/libVellumServer.so" "$scratch/agreement-linux.txt"

for target in win32 win64; do
  if [ "$target" = win32 ]; then loader=$wine32; else loader=$wine64; fi
  build=$root/build-$target
  dll=$(windows_path "$build/windows/VellumServer.dll")
  echo "=== $target: $dll"

  check "$target regsvr32 /s registers" run_wine "$loader" regsvr32 /s "$dll"
  check "$target registry holds the server" registry_mentions_server
  run_suite "$target VBScript" "$loader" cscript //nologo "$(windows_path "$root/windows/tests/picture_test.vbs")" "$(windows_path "$scratch")" "$dll"
  run_suite "$target JScript" "$loader" cscript //nologo "$(windows_path "$root/windows/tests/smoke_test.js")" "$(windows_path "$scratch")"
  run_suite "$target C++ client" "$loader" "$build/windows/vellum_client_test.exe" "$dll" "$(windows_path "$scratch")"
  check "$target agreement cases on Wine's oleaut32" run_wine "$loader" "$build/windows/vellum_agreement.exe" \
    "$dll" "$(windows_path "$scratch/agreement-$target.txt")"
  check "$target regsvr32 /s /u unregisters" run_wine "$loader" regsvr32 /s /u "$dll"
  check "$target unregistering leaves no key behind" registry_is_clean
done

check "our platform agrees with Wine's oleaut32" tests/agreement/compare_results.sh "$scratch/agreement-linux.txt" \
  "$scratch/agreement-win32.txt" "$scratch/agreement-win64.txt"

echo "Wine part took $((SECONDS - started)) s"
if [ ${#failures[@]} -ne 0 ]; then
  echo "Failed: ${failures[*]}"
fi
echo "wine: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]

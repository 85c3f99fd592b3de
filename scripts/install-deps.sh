#!/usr/bin/env bash
# Installs the Debian packages that the given uses need; only missing
# packages are installed, so running it again does nothing.
#
#   scripts/install-deps.sh run       build the library and the vellum command
#   scripts/install-deps.sh test      build and run every test: all of the below
#   scripts/install-deps.sh unit      build and run the native tests, plain and sanitized,
#                                     and each benchmark once
#   scripts/install-deps.sh bench     build and run the benchmarks
#   scripts/install-deps.sh install   install the libraries and make the Debian packages
#   scripts/install-deps.sh fuzz      build and run the fuzz targets with clang
#   scripts/install-deps.sh windows   cross-build the DLL and test it under Wine
#   scripts/install-deps.sh format    check the layout with clang-format
#   scripts/install-deps.sh web       build the core with emscripten and test it in node
#                                     and Chromium (web/install-deps.sh), beside the
#                                     native build it is compared with
#
# More than one use may be given; none means test.
set -euo pipefail

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

# libffi: the platform's early-bound proxies between apartments, made at run time.
# libgtk-4: the vellum-edit editor. python3-dev and pybind11: vellum.automation,
# built for Debian's own python3.
run=(g++ cmake ninja-build pkg-config libcairo2-dev libffi-dev libgtk-4-dev python3-dev python3-pybind11 pybind11-dev)
# The editor's end-to-end test: a virtual X display, real pointer and key
# events, window screenshots (xwd) and the font it sets up.
# pytest and pycairo: vellum.automation's tests and its Cairo example. The
# validators of the editor's desktop files (desktop entry, AppStream
# metainfo, MIME type).
unit_tests=(libgtest-dev libgmock-dev librsvg2-bin xvfb xdotool x11-apps fonts-dejavu-core python3-pytest python3-cairo
  desktop-file-utils appstream shared-mime-info)
bench=(libbenchmark-dev libsimdjson-dev)
# Installing and packaging: the man page, the Debian packages and their checks.
install=(help2man debhelper dh-python dpkg-dev lintian make)
# llvm: llvm-profdata and llvm-cov, for scripts/fuzz.sh --coverage.
fuzz=(cmake ninja-build clang libclang-rt-14-dev llvm)
format=(clang-format)
# The cross compilers, widl, the automation IDL files and Wine; the 32-bit
# Wine loader (wine32) runs the 32-bit DLL's tests.
windows=(cmake ninja-build mingw-w64 mingw-w64-tools libwine-dev wine wine64 wine32:i386)

packages=()
web=no
for use in "${@:-test}"; do
  case $use in
    run) packages+=("${run[@]}") ;;
    test)
      packages+=("${run[@]}" "${unit_tests[@]}" "${bench[@]}" "${install[@]}" "${fuzz[@]}" "${format[@]}"
        "${windows[@]}")
      web=yes
      ;;
    web)
      packages+=("${run[@]}" "${unit_tests[@]}" "${bench[@]}")
      web=yes
      ;;
    unit) packages+=("${run[@]}" "${unit_tests[@]}" "${bench[@]}") ;;
    bench) packages+=("${run[@]}" "${bench[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    install) packages+=("${run[@]}" "${install[@]}") ;;
    format) packages+=("${format[@]}") ;;
    *)
      echo "install-deps.sh: unknown use '$use' (run, test, unit, bench, install, fuzz, windows, format or web)" >&2
      exit 2
      ;;
  esac
done

# The WebAssembly build keeps its own list: emscripten, Chromium, node, npm.
if [ "$web" = yes ]; then
  "$(dirname "$0")/../web/install-deps.sh"
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# Packages of another architecture need it enabled first.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Enabling the i386 architecture"
  "${as_root[@]}" dpkg --add-architecture i386
fi

readarray -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

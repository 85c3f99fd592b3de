#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Only missing packages are installed, so running it again does nothing.
set -euo pipefail

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

# The 32-bit Wine loader (wine32) runs the 32-bit DLL's tests; it comes from
# the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Enabling the i386 architecture"
  "${as_root[@]}" dpkg --add-architecture i386
fi

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev librsvg2-bin
  # vellum-edit, and its end-to-end test: a virtual X display, real pointer
  # and key events, window screenshots (xwd) and the font it sets up.
  libgtk-4-dev xvfb xdotool x11-apps fonts-dejavu-core
  clang libclang-rt-14-dev
  # llvm-profdata and llvm-cov, for scripts/fuzz.sh --coverage.
  llvm
  libsimdjson-dev
  # Installing and packaging: the man page, the Debian packages and their checks.
  help2man dpkg-dev lintian make
  # Early-bound proxies between apartments, made at run time.
  libffi-dev
  # The Windows DLL: cross compilers, widl, the automation IDL files, Wine.
  mingw-w64 mingw-w64-tools libwine-dev wine wine64 wine32:i386
)

# The WebAssembly build keeps its own list: emscripten, Chromium, node, npm.
"$(dirname "$0")/../web/install-deps.sh"

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Tests VellumServer as its users get it. Builds the packages with
# scripts/package.sh, then:
#   - installs into a temporary prefix with cmake --install, checks that
#     nothing installed names the build folder and that every installed
#     header compiles on its own against the installed headers alone, and
#     builds examples/host there twice, with find_package and with
#     pkg-config, and runs both after `vellum register`;
#   - checks the packages with lintian (no errors);
#   - unpacks them with dpkg-deb -x into a temporary root and builds and
#     runs the example against that root the same two ways.
# Every tool it needs must be there: a missing one fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh install
for tool in cmake cpack make c++ pkg-config help2man lintian dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "test-install: $tool is missing" >&2; exit 1; }
done

VELLUM_JOBS=${VELLUM_JOBS:-2} scripts/package.sh
build=$(pwd)/build-package
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run_host ROOT NAME: builds examples/host against the installation at ROOT
# (the prefix holding bin/, include/ and the library folder) with CMake and
# with pkg-config, registers the server module with ROOT's vellum in a
# registry of its own, runs both builds and unregisters it again.
run_host() {
  local root=$1 name=$2
  local work=$scratch/$name
  local libdir
  libdir=$(dirname "$(find "$root" -name libvellum_document.so -print -quit)")
  mkdir -p "$work/out"
  export VELLUM_REGISTRY_FILE=$work/registry.txt

  cmake -S examples/host -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$root" > "$work/cmake.log" \
    || { cat "$work/cmake.log"; return 1; }
  cmake --build "$work/cmake" > "$work/build.log" || { cat "$work/build.log"; return 1; }
  cp -r examples/host "$work/make"
  make -s -C "$work/make" PKG_CONFIG_PATH="$libdir/pkgconfig"

  "$root/bin/vellum" register
  [ "$("$root/bin/vellum" register --list | cut -f2,3)" = "VellumServer.vl_Picture	$libdir/vellum/libVellumServer.so" ]
  "$work/cmake/vellum-host" "$work/out"
  LD_LIBRARY_PATH=$libdir "$work/make/vellum-host" "$work/out"
  "$root/bin/vellum" unregister
  [ -z "$("$root/bin/vellum" register --list)" ]
  # The editor comes with the tools and finds its libraries where it lies.
  [ -x "$root/bin/vellum-edit" ]
  ! ldd "$root/bin/vellum-edit" | grep -q "not found"
  unset VELLUM_REGISTRY_FILE
  echo "test-install: the host built against $name with CMake and with pkg-config ran"
}

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null
if grep -rl "$build" "$prefix"; then
  echo "test-install: the files above name the build folder $build" >&2
  exit 1
fi
[ -s "$prefix/share/man/man1/vellum.1.gz" ] || { echo "test-install: no man page" >&2; exit 1; }
(cd "$prefix/include/vellum" && find . -name '*.h' | sed 's|^\./||') \
  | xargs -P "${VELLUM_JOBS:-2}" -I{} sh -c \
    'echo "#include \"{}\"" | c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I "$0" -x c++ - || { echo "test-install: {} does not compile on its own" >&2; exit 255; }' \
    "$prefix/include/vellum"
echo "test-install: every installed header compiles on its own"
run_host "$prefix" prefix

lintian --fail-on error --no-cfg "$build"/*.deb
echo "test-install: lintian finds no errors in the packages"
root=$scratch/root
for package in "$build"/*.deb; do
  dpkg-deb -x "$package" "$root"
done
run_host "$root/usr" packages

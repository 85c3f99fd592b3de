#!/usr/bin/env bash
# Tests VellumServer as its users get it:
#   - installs build/ (the relocatable build of the test command's build
#     stage, made here when missing) into a temporary prefix with cmake
#     --install; checks that nothing installed names the build folder,
#     that the programs find the libraries through their $ORIGIN run path,
#     that every installed header compiles on its own, also under -Wshadow
#     and -Wnon-virtual-dtor, and that a host including GLib's and GTK's
#     headers before or after the server's compiles; builds examples/host
#     there with find_package and with pkg-config and runs both after
#     `vellum register`;
#   - builds the Debian packages (scripts/package.sh) and checks them with
#     lintian --pedantic, that nothing in them has a run path and that
#     their libraries export the symbols that tests/sdk/ lists;
#   - with a copy of the prefix as a second installation registered last,
#     checks that the first one's host refuses the second's module and that
#     the first one's `vellum unregister` leaves the second's registration;
#   - unpacks the packages with dpkg-deb -x into a temporary root and
#     builds and runs the example against that root the same two ways;
#   - installs them into this machine's system (as root, through sudo when
#     not run as root; refused when they are installed already), where
#     their maintainer scripts register the server for the machine, runs
#     the example as another user (nobody) with an empty home and no
#     registration of its own, purges them again and checks that nothing
#     of them is left.
# Every tool it needs must be there: a missing one fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh install
for tool in cmake make c++ pkg-config help2man lintian dpkg-deb dpkg-buildpackage dh readelf; do
  command -v "$tool" > /dev/null || { echo "test-install: $tool is missing" >&2; exit 1; }
done

jobs=${VELLUM_JOBS:-2}
build=$(pwd)/build
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_WERROR=ON > /dev/null
fi
cmake --build "$build" -j "$jobs" > /dev/null
VELLUM_JOBS=$jobs scripts/package.sh
packages=$(pwd)/build-package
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
  libdir=$(dirname "$(find "$root" -name libvellum.so -print -quit)")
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
  [ -x "$root/bin/vellum-edit" ]
  ! ldd "$root/bin/vellum-edit" | grep -q "not found"
  unset VELLUM_REGISTRY_FILE
  echo "test-install: the host built against $name with CMake and with pkg-config ran"
}

# run_path FILE: FILE's RUNPATH, empty when it has none.
run_path() {
  readelf -d "$1" 2> /dev/null | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p'
}

prefix=$scratch/prefix
# Stripped, as the debug information names the build folder.
cmake --install "$build" --prefix "$prefix" --strip > /dev/null
if grep -rl "$build" "$prefix"; then
  echo "test-install: the files above name the build folder $build" >&2
  exit 1
fi
for page in vellum.1.gz vellum-edit.1; do
  [ -s "$prefix/share/man/man1/$page" ] || { echo "test-install: no man page $page" >&2; exit 1; }
done
[ "$(run_path "$prefix/bin/vellum")" = '$ORIGIN/../lib' ] \
  || { echo "test-install: the prefix's vellum has the run path '$(run_path "$prefix/bin/vellum")'" >&2; exit 1; }

# Each header alone, as the first thing a host includes.
includes=$prefix/include
(cd "$includes" && find vellum -name '*.h') \
  | xargs -P "$jobs" -I{} sh -c \
    'echo "#include \"{}\"" | c++ -std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror -fsyntax-only -I "$0" -x c++ - || { echo "test-install: {} does not compile on its own" >&2; exit 255; }' \
    "$includes"
echo "test-install: every installed header compiles on its own"
# GLib and GTK define TRUE and FALSE as the platform's headers do.
for order in "gtk/gtk.h vellum/server/interfaces.h vellum/com/variant.h" \
  "vellum/server/interfaces.h vellum/com/variant.h gtk/gtk.h" \
  "glib.h vellum/com/system.h" "vellum/com/system.h glib.h"; do
  # shellcheck disable=SC2086
  printf '#include <%s>\n' $order > "$scratch/gtk_host.cpp"
  echo 'int main() { return TRUE == 1 && FALSE == 0 ? 0 : 1; }' >> "$scratch/gtk_host.cpp"
  # shellcheck disable=SC2046
  c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I "$includes" $(pkg-config --cflags gtk4) "$scratch/gtk_host.cpp" \
    || { echo "test-install: a host including $order does not compile" >&2; exit 1; }
done
echo "test-install: a host includes GTK's headers before and after the server's"
# A host's own header of the same name as one that ours include stays its
# own, and ours still find theirs.
mkdir -p "$scratch/own_headers/shapes"
echo '#define HOST_OWN_SHAPE_HEADER 1' > "$scratch/own_headers/shapes/shape.h"
printf '#include "shapes/shape.h"\n#include <vellum/document/picture.h>\n' > "$scratch/own_header_host.cpp"
echo 'static_assert(HOST_OWN_SHAPE_HEADER == 1); int main() { return vellum::vl_Picture().shapes().empty() ? 0 : 1; }' \
  >> "$scratch/own_header_host.cpp"
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I "$scratch/own_headers" -I "$includes" "$scratch/own_header_host.cpp" \
  || { echo "test-install: a host with a shapes/shape.h of its own does not compile" >&2; exit 1; }
echo "test-install: a host's own shapes/shape.h does not meet the installed headers"
run_host "$prefix" prefix

# Two installations, the copy registered last: each platform library runs
# only the module built against it, and each vellum unregisters its own.
other=$scratch/other-prefix
cp -a "$prefix" "$other"
export VELLUM_REGISTRY_FILE=$scratch/two-installations.txt
"$other/bin/vellum" register > /dev/null
mkdir -p "$scratch/two-installations"
if refused=$("$scratch/prefix/cmake/vellum-host" "$scratch/two-installations" 2>&1); then
  echo "test-install: a host of $prefix ran the module of $other" >&2
  exit 1
fi
expected="vellum-host: creating a picture failed: 0x800401F9 The server module '$other/lib/vellum/libVellumServer.so'"
expected+=" was built against the platform library '$other/lib/libvellum-platform.so.1', not this process's"
[[ $refused == "$expected"* ]] || { echo "test-install: the refusal reads: $refused" >&2; exit 1; }
left=$("$prefix/bin/vellum" unregister)
[ "$left" = "left VellumServer.vl_Picture, registered to '$other/lib/vellum/libVellumServer.so'
unregistered nothing of '$prefix/lib/vellum/libVellumServer.so'" ] \
  || { echo "test-install: vellum unregister of $prefix said: $left" >&2; exit 1; }
"$other/bin/vellum" unregister > /dev/null
[ ! -e "$VELLUM_REGISTRY_FILE" ]
unset VELLUM_REGISTRY_FILE
echo "test-install: with two installations, a host refuses the other's module and unregister leaves its registration"

lintian --pedantic --info --display-experimental --fail-on error,warning,info,pedantic,experimental --no-cfg \
  "$packages"/*.changes
echo "test-install: lintian --pedantic finds nothing in the packages"
root=$scratch/root
for package in "$packages"/*.deb; do
  dpkg-deb -x "$package" "$root"
done
while IFS= read -r -d '' file; do
  if readelf -h "$file" > /dev/null 2>&1 && [ -n "$(run_path "$file")" ]; then
    echo "test-install: $file, of a package, has the run path $(run_path "$file")" >&2
    exit 1
  fi
done < <(find "$root/usr/bin" "$root/usr/lib" -type f -print0)
# Built with Debian's flags, the libraries export the same sets as the
# test build's.
multiarch=$(dirname "$(find "$root" -name libvellum.so -print -quit)")
tests/sdk/exported_symbols.sh "$multiarch/libvellum.so.1" tests/sdk/libvellum.symbols
tests/sdk/exported_symbols.sh "$multiarch/libvellum-platform.so.1" tests/sdk/libvellum-platform.symbols
echo "test-install: the packaged libraries export the listed symbols"
# What the packages install finds its libraries through the system's
# library folders; unpacked, through LD_LIBRARY_PATH.
LD_LIBRARY_PATH=$(dirname "$(find "$root" -name libvellum.so -print -quit)")
export LD_LIBRARY_PATH
run_host "$root/usr" packages
unset LD_LIBRARY_PATH

# Installed into the system: the server serves a new user without any
# registration, and a purge leaves nothing.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
names=(libvellum1 libvellum-platform1 libvellum-dev vellum-tools)
for name in "${names[@]}"; do
  if dpkg-query -W -f='${Status}' "$name" 2> /dev/null | grep -q "installed"; then
    echo "test-install: $name is installed on this machine already; remove it before the test" >&2
    exit 1
  fi
done
purge() {
  "${as_root[@]}" dpkg --purge "${names[@]}" > "$scratch/purge.log"
}
trap 'purge > /dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
"${as_root[@]}" dpkg -i "$packages"/libvellum1_*.deb "$packages"/libvellum-platform1_*.deb \
  "$packages"/libvellum-dev_*.deb "$packages"/vellum-tools_*.deb > "$scratch/install.log"
[ -s /var/lib/vellum/registry.txt ] || { echo "test-install: installing registered nothing for the machine" >&2; exit 1; }
system=$scratch/system
mkdir -p "$system/home" "$system/out"
cp -r examples/host "$system/host"
make -s -C "$system/host"
chmod 755 "$scratch" "$system" "$system/host"
"${as_root[@]}" chown 65534:65534 "$system/home" "$system/out"
"${as_root[@]}" setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$system/home" PATH=/usr/bin:/bin \
  "$system/host/vellum-host" "$system/out"
[ -z "$(find "$system/home" -mindepth 1)" ] || { echo "test-install: the host wrote into its home" >&2; exit 1; }
purge
[ ! -e /var/lib/vellum ] || { echo "test-install: the purge left /var/lib/vellum" >&2; exit 1; }
for package in "$packages"/libvellum1_*.deb "$packages"/libvellum-platform1_*.deb "$packages"/libvellum-dev_*.deb \
  "$packages"/vellum-tools_*.deb; do
  while read -r file; do
    if [ -f "/$file" ] || [ -L "/$file" ]; then
      echo "test-install: the purge left /$file" >&2
      exit 1
    fi
  done < <(dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\./||; /\/$/d')
done
echo "test-install: installed, the server served a new user with no registration, and the purge left nothing"

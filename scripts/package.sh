#!/usr/bin/env bash
# Builds the Debian packages from debian/ with dpkg-buildpackage, into
# build-package/: libvellum1 (libvellum.so.1), libvellum-platform1
# (libvellum-platform.so.1), libvellum-dev (headers, CMake package,
# vellum.pc) and vellum-tools (the server module, vellum and vellum-edit).
# Install them with
#   sudo apt install ./build-package/*.deb
# dpkg-buildpackage writes the packages beside the source folder, so it
# runs in a copy of the tree's files in build-package/source.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh install

jobs=${VELLUM_JOBS:-$(nproc)}
out=build-package
rm -rf "$out"
mkdir -p "$out/source"
# The tracked files and the new ones not ignored, as they are now.
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$out/source"
(cd "$out/source" && dpkg-buildpackage -us -uc -b "-j$jobs" > ../dpkg-buildpackage.log 2>&1) || {
  tail -n 60 "$out/dpkg-buildpackage.log"
  echo "package: dpkg-buildpackage failed; the whole log is $out/dpkg-buildpackage.log" >&2
  exit 1
}
ls "$out"/*.deb

#!/usr/bin/env bash
# Builds the Debian packages into build-package/: the runtime libraries
# with the server module (libvellumserver1), the development files
# (libvellumserver-dev) and the tools (vellum-tools). Install them with
#   sudo apt install ./build-package/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh install

jobs=${VELLUM_JOBS:-$(nproc)}
# The package preset: installed under /usr, where Debian's multiarch
# library folder applies; optimised as Debian builds its packages (-O2).
cmake --preset package
cmake --build --preset package -j "$jobs"
(cd build-package && cpack -G DEB)
ls build-package/*.deb

#!/usr/bin/env bash
# Builds the Debian packages into build-package/: the runtime libraries
# with the server module (libvellumserver1), the development files
# (libvellumserver-dev) and the tools (vellum-tools). Install them with
#   sudo apt install ./build-package/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=${VELLUM_JOBS:-$(nproc)}
# Installed under /usr, where Debian's multiarch library folder applies;
# optimised as Debian builds its packages (-O2).
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DVELLUM_WERROR=ON -DVELLUM_BUILD_TESTS=OFF
cmake --build build-package -j "$jobs"
(cd build-package && cpack -G DEB)
ls build-package/*.deb

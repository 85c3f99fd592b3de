#!/usr/bin/env bash
# Installs what is missing for it, builds the vellum command and the
# vellum-edit editor into build/ and renders the sample picture with one
# shape selected. Safe to run again. build/ is the default preset's
# (CMakePresets.json), without the tests and benchmarks, whose packages are
# not installed here: scripts/test.sh builds them in build-test/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

cmake --preset default
cmake --build --preset default -j "${VELLUM_JOBS:-$(nproc)}"

vellum=build/cli/vellum
sample=examples/sampler.vlp
# Inside the red box of the overlapping group: it draws with a yellow outline.
select=5200,2000

"$vellum" render "$sample" build/sampler.png --select "$select"
"$vellum" render "$sample" build/sampler.svg --select "$select"

echo
echo "vellum check $sample:"
"$vellum" check "$sample"

echo
echo "The sample picture, with the red box selected:"
echo "  $(pwd)/build/sampler.png"
echo "  $(pwd)/build/sampler.svg"

echo
echo "The drawing editor: build/gtk_shell/vellum-edit [FILE], for example"
echo "  build/gtk_shell/vellum-edit $sample"

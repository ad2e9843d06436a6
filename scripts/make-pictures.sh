#!/usr/bin/env bash
# Makes the README's pictures from the real program: builds kestryn, its module and screen_grids
# (tests/e2e/vterm), which runs kestryn in a terminal emulator, types a loan and writes the cells
# of the main form, the amortization schedule and its chart; scripts/grid_to_png.py draws them
# in doc/pictures/. Run it again whenever those screens change. KESTRYN_BUILD names the build
# folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh python3-pil fonts-dejavu-core
dir=${KESTRYN_BUILD:-build}
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kestryn kestryn_overlay screen_grids
grids=$(mktemp -d)
trap 'rm -rf "$grids"' EXIT
KESTRYN_BUILD_DIR="$(cd "$dir" && pwd)" "$dir/screen_grids" "$grids"
mkdir -p doc/pictures
for name in main-form amortization-schedule amortization-chart; do
  # The Debian python, which python3-pil serves (not whichever python3 comes first on PATH).
  /usr/bin/python3 scripts/grid_to_png.py "$grids/$name.json" "doc/pictures/$name.png"
  echo "doc/pictures/$name.png"
done

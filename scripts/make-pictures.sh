#!/usr/bin/env bash
# Makes the README's pictures from the real program: builds kestryn, its module and screen_grids
# (tests/e2e/vterm), which runs kestryn in a terminal emulator, types a loan and writes the cells
# of the main form, the amortization schedule and its chart; scripts/grid_to_png.py draws them
# in doc/pictures/. The loan report's first page is kestryn-calc's report as headless Chromium
# shows it in a window of Letter's width. Run it again whenever those screens change.
# KESTRYN_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh python3-pil fonts-dejavu-core
dir=${KESTRYN_BUILD:-build}
cmake -S . -B "$dir" >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kestryn kestryn_overlay screen_grids kestryn-calc
grids=$(mktemp -d)
trap 'rm -rf "$grids"' EXIT
KESTRYN_BUILD_DIR="$(cd "$dir" && pwd)" "$dir/screen_grids" "$grids"
mkdir -p doc/pictures
for name in main-form amortization-schedule amortization-chart; do
  # The Debian python, which python3-pil serves (not whichever python3 comes first on PATH).
  /usr/bin/python3 scripts/grid_to_png.py "$grids/$name.json" "doc/pictures/$name.png"
  echo "doc/pictures/$name.png"
done
# The report of the README's loan, with a company and a borrower, saved from a batch line.
echo '{"solve":"payment","principal":180000,"apr":6.5,"payments":180,"first-payment":"2027-02-01",
  "loan-date":"2027-01-01","costs":1500,"extra":100,"LoanCompany":"Harbor Savings Bank",
  "Borrower":"Dana & Alex Moreno","Comment":"15-year fixed, 100.00 extra each month","save":"'"$grids"'/HOUSE.KLD"}' |
  tr -d '\n' | "$dir/kestryn-calc" --batch >/dev/null
calc="$(cd "$dir" && pwd)/kestryn-calc"
(cd "$grids" && "$calc" --load HOUSE.KLD --solve payment --report html --output report.html)
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$grids/profile" \
  --window-size=816,1056 --screenshot="$PWD/doc/pictures/loan-report.png" "file://$grids/report.html" 2>/dev/null
echo "doc/pictures/loan-report.png"

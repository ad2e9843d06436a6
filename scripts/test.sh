#!/usr/bin/env bash
# Builds everything and runs every test. KESTRYN_BUILD names the build folder (default build);
# KESTRYN_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${KESTRYN_BUILD:-build}
cmake -S . -B "$dir" -DKESTRYN_SANITIZE="${KESTRYN_SANITIZE:-OFF}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
# Unit tests side by side; the end-to-end tests drive real terminals with bounded waits, so they
# run two at a time to keep the machine's load from eating into those waits.
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300 -LE e2e
ctest --test-dir "$dir" --output-on-failure -j 2 --timeout 300 -L e2e -LE browser-long
# The browser printing the longest schedule takes a minute or more: alone, and not again under the
# sanitizers.
[ "${KESTRYN_SANITIZE:-OFF}" = ON ] || ctest --test-dir "$dir" --output-on-failure -L browser-long

#!/usr/bin/env bash
# Runs the unit tests and the tmux stories of an existing build as if today were each date given
# (YYYY-MM-DD), through faketime: nothing the tests check may depend on the day they run.
# KESTRYN_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh faketime
dir=${KESTRYN_BUILD:-build}
[ $# -gt 0 ] || { echo "usage: $0 YYYY-MM-DD..." >&2; exit 2; }
for day in "$@"; do
  echo "== as if today were $day"
  faketime -f "@$day 10:00:00" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300 -LE e2e
  faketime -f "@$day 10:00:00" ctest --test-dir "$dir" --output-on-failure --timeout 300 -R 'e2e\.kestryn_stories'
done

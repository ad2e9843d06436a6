#!/usr/bin/env bash
# Builds and runs every benchmark (bench/*.cpp -> bench_<name>). KESTRYN_BUILD names the build
# folder (default build-bench, a release build); extra arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${KESTRYN_BUILD:-build-bench}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
# Everything: some benchmarks run the program or the check programs.
cmake --build "$dir" -j "$(nproc)"
KESTRYN_BUILD_DIR="$(cd "$dir" && pwd)"
export KESTRYN_BUILD_DIR
status=0
for src in bench/*.cpp; do
  name="bench_$(basename "$src" .cpp)"
  echo "== $name"
  "$dir/bench/$name" "$@" || status=1
done
exit $status

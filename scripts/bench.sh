#!/usr/bin/env bash
# Builds and runs every benchmark (bench/*.cpp -> bench_<name>). KESTRYN_BUILD names the build
# folder (default build-bench, a release build); extra arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=${KESTRYN_BUILD:-build-bench}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(console_check)
for src in bench/*.cpp; do targets+=("bench_$(basename "$src" .cpp)"); done
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
export KESTRYN_BUILD_DIR="$PWD/$dir"
status=0
for src in bench/*.cpp; do
  name="bench_$(basename "$src" .cpp)"
  echo "== $name"
  "$dir/bench/$name" "$@" || status=1
done
exit $status

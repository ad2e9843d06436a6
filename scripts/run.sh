#!/usr/bin/env bash
# Builds kestryn and its module only (scripts/test.sh builds the rest) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target kestryn kestryn_overlay
exec ./build/kestryn "$@"

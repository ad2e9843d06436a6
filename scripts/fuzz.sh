#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for SECONDS (default 60) over its seed corpus in tests/fuzz/corpus,
# then the whole-program random-input run, built with the sanitizers, at 300 bursts per second
# given. Fails on any finding (the crashing input is kept in build-fuzz/findings). A summary line
# per target gives its executions, coverage and findings.
#   KESTRYN_FUZZ_BUILD   build folder (default build-fuzz)
#   KESTRYN_FUZZ_JOBS    targets run side by side (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh clang libclang-rt-dev   # clang with its sanitizer and libFuzzer runtimes
dir=$(realpath -m "${KESTRYN_FUZZ_BUILD:-build-fuzz}")   # absolute: the init-file target changes directory
CC=clang CXX=clang++ cmake -S . -B "$dir" -DKESTRYN_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target fuzz_targets
findings="$dir/findings"
mkdir -p "$findings"

# Runs one target on a scratch copy of its corpus (the seeds in the tree stay as they are).
run_target() {
    local name=$1 log="$dir/fuzz-$1.log" work="$dir/corpus-$1"
    rm -rf "$work"
    mkdir -p "$work"
    cp tests/fuzz/corpus/"$name"/* "$work"/
    local status=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work" >"$log" 2>&1 || status=$?
    local execs cov
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    if [ "$status" -ne 0 ]; then
        echo "fuzz $name: FINDING after ${execs:-?} executions (coverage ${cov:-?}); see $log"
        grep -m3 -E 'ERROR|runtime error|deadly signal|timeout' "$log" || true
        return 1
    fi
    echo "fuzz $name: ${execs:-?} executions in ${seconds} s, coverage ${cov:-?} edges, no findings"
}

failed=0
pids=()
for target in key_decoder loan_file init_file calc_arguments calc_batch; do
    run_target "$target" &
    pids+=($!)
    if [ "${#pids[@]}" -ge "${KESTRYN_FUZZ_JOBS:-1}" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

# The whole program under seeded random input (tests/screens/random_input_test.cpp), with ASan and
# UBSan: longer than the run every test build makes.
asan=$(realpath -m "${KESTRYN_ASAN_BUILD:-build-asan}")
cmake -S . -B "$asan" -DKESTRYN_SANITIZE=ON >/dev/null
cmake --build "$asan" -j "$(nproc)" --target test_screens
bursts=$((seconds * 300))
if KESTRYN_RANDOM_BURSTS=$bursts "$asan/tests/test_screens" --gtest_filter='RandomInputTest.*' >"$dir/random-input.log" 2>&1; then
    echo "random input: $(grep -o '[0-9]* bursts of .*' "$dir/random-input.log"), no findings"
else
    echo "random input: FINDING; see $dir/random-input.log"
    grep -m5 -E 'Failure|ERROR|runtime error|seed' "$dir/random-input.log" || true
    failed=1
fi
exit "$failed"

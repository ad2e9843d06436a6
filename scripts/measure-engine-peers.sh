#!/usr/bin/env bash
# The engine's solvers beside the `financial` npm package (a port of numpy-financial), in one run:
# ns per call of the payment, the count and the rate on the same loans (bench_calc_engine and
# bench/peers/financial_engine.js), each pair measured in turn ROUNDS times (default 5) with the
# median kept, and their ratio; then, over GRID solvable rate requests (default 20,000
# monthly loans at rates from 0.001 to 99.99 %, one in ten over up to 32,767 payments), how many
# each one fails to solve.
# KESTRYN_BUILD names the build folder (default build-bench, a release build made here); the
# package is installed into its peers/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${KESTRYN_BUILD:-build-bench}
ROUNDS=${ROUNDS:-5}
GRID=${GRID:-20000}
[ -f "$dir/CMakeCache.txt" ] || cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j 3 --target bench_calc_engine kestryn-calc >/dev/null
command -v node >/dev/null || { echo "measure-engine-peers: node is missing" >&2; exit 1; }
peers="$dir/peers"
[ -f "$peers/node_modules/financial/package.json" ] ||
  npm install --prefix "$peers" --no-audit --no-fund --silent financial@0.2.4 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The grid: amount, count and the payment at a known rate, to the cent.
awk -v n="$GRID" 'BEGIN {
  state = 7
  for (k = 0; k < n; k++) {
    state = (state * 48271) % 2147483647; amount = 1000 + state % 500000
    state = (state * 48271) % 2147483647; count = 1 + state % (state % 10 == 0 ? 32767 : 480)
    state = (state * 48271) % 2147483647; apr = (1 + state % 99990) / 1000
    i = apr / 1200
    printf "%d %d %.2f\n", amount, count, amount * i / (1 - (1 + i) ^ -count)
  }
}' >"$work/grid.txt"

declare -A ours=( [payment]=BM_PaymentFor [count]=BM_ComputePaymentCount [rate_typical]=BM_SolveAnnualRate_Typical
                  [rate_slowest]=BM_SolveAnnualRate_Slowest [rate_longest_loan]=BM_SolveAnnualRate_LongestLoan )
for ((round = 0; round < ROUNDS; round++)); do
  "$dir/bench/bench_calc_engine" --benchmark_filter='PaymentFor|PaymentCount|AnnualRate' --benchmark_format=json \
    2>/dev/null | jq -r '.benchmarks[] | "\(.name) \(.real_time)"' >>"$work/ours.txt"
  node bench/peers/financial_engine.js "$peers" "$work/grid.txt" >"$work/peer.$round.txt"
  grep -v rate_failures "$work/peer.$round.txt" >>"$work/peer.txt"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

echo "cores (nproc): $(nproc); medians of $ROUNDS interleaved runs; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-18s %12s %14s %8s\n' solve kestryn_ns financial_ns ratio
for what in payment count rate_typical rate_slowest rate_longest_loan; do
  own=$(awk -v b="${ours[$what]}" '$1 == b { print $2 }' "$work/ours.txt" | median)
  peer=$(awk -v b="$what" '$1 == b { print $2 }' "$work/peer.txt" | median)
  printf '%-18s %12.1f %14.1f %8.2f\n' "$what" "$own" "$peer" "$(awk -v a="$own" -v b="$peer" 'BEGIN { print a / b }')"
done

read -r _ peer_failed lines < <(grep rate_failures "$work/peer.0.txt")
awk '{ printf "{\"solve\":\"apr\",\"principal\":%s,\"payments\":%s,\"payment\":%s}\n", $1, $2, $3 }' "$work/grid.txt" |
  "$dir/kestryn-calc" --batch >"$work/answers.jsonl"
own_failed=$(grep -vc '"NoSolution":0' "$work/answers.jsonl" || true)
echo "rate solve over $lines solvable loans: kestryn fails on $own_failed, financial on $peer_failed" \
  "($(awk -v a="$peer_failed" -v b="$lines" 'BEGIN { printf "%.1f", 100 * a / b }') %)"

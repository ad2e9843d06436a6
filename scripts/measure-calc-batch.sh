#!/usr/bin/env bash
# kestryn-calc --batch measured side by side with jq -c . copying the same lines, in one run:
#  1. for each solve kind, LINES generated requests (default 200,000): the time of kestryn-calc
#     --batch and of jq -c . (the median of REPEAT runs each, taken in turn), and their ratio; the
#     kinds are gen-batch-requests.sh's, rate requests that have a rate among them (plain, with
#     interest compounded apart, with payments at the start), extra payment plans and --solve extra;
#  2. --jobs N for N = 1, 2, 4, ... up to the core count, on the apr requests: the speed-up, how
#     much of N it reaches, and the same beside N separate processes on 1/N of the lines each;
#  3. the peak memory (GNU time's maximum resident set size) of a mixed file and of one five
#     times as long.
# KESTRYN_BUILD names the build folder (default build; a release build gives the real figures).
set -euo pipefail
cd "$(dirname "$0")/.."
CALC="${KESTRYN_BUILD:-build}/kestryn-calc"
LINES="${LINES:-200000}"
REPEAT="${REPEAT:-3}"
[ -x "$CALC" ] || { echo "measure-calc-batch: $CALC is not built" >&2; exit 1; }
command -v jq >/dev/null || { echo "measure-calc-batch: jq is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cores=$(nproc)

# Seconds (wall clock) of the command, its standard input from $1.
seconds() {
  local input=$1 start end
  shift
  start=$(date +%s.%N)
  "$@" <"$input" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$end" -v b="$start" 'BEGIN { print a - b }'
}
# The smaller of two numbers, the median of numbers (one a line), and a quotient.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < b ? a : b) }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }

echo "cores (nproc): $cores; $LINES lines per kind, medians of $REPEAT paired runs taken in turn; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-16s %10s %10s %8s %6s\n' kind calc_s jq_s ratio goal
for kind in payment principal payments apr deferred balance rate rate-compounding rate-due-start extra-plan extra; do
  bash scripts/gen-batch-requests.sh "$LINES" 1 "$kind" >"$work/$kind.jsonl"
  : >"$work/calc.times"
  : >"$work/jq.times"
  for _ in $(seq "$REPEAT"); do
    seconds "$work/$kind.jsonl" "$CALC" --batch >>"$work/calc.times"
    seconds "$work/$kind.jsonl" jq -c . >>"$work/jq.times"
  done
  calc_s=$(median <"$work/calc.times")
  jq_s=$(median <"$work/jq.times")
  goal=1.0
  case $kind in apr) goal=2.0 ;; deferred) goal=0.7 ;; extra) goal=3.0 ;; esac
  printf '%-16s %10.3f %10.3f %8.2f %6s\n' "$kind" "$calc_s" "$jq_s" "$(ratio "$calc_s" "$jq_s")" "$goal"
done

echo
echo "--jobs on the $LINES apr requests (goal: speed-up at least 0.8 x N), best of $REPEAT, beside N"
echo "separate kestryn-calc --batch processes on 1/N of the lines each: what the cores give when"
echo "nothing is shared (ceiling), and how much of it --jobs reaches"
printf '%-6s %10s %9s %8s %10s %9s %10s\n' jobs seconds speed-up "of N" ceiling_s "ceil/N" "of ceil"
# Seconds (wall clock) of N kestryn-calc --batch processes at once, one on each part of the input.
separately() {
  local parts=$1 start end part
  rm -f "$work"/part.*
  split -n "l/$parts" "$work/apr.jsonl" "$work/part."
  start=$(date +%s.%N)
  for part in "$work"/part.*; do "$CALC" --batch <"$part" >/dev/null & done
  wait
  end=$(date +%s.%N)
  awk -v a="$end" -v b="$start" 'BEGIN { print a - b }'
}
single=1e9
for _ in $(seq "$REPEAT"); do single=$(least "$single" "$(seconds "$work/apr.jsonl" "$CALC" --batch)"); done
jobs=1
while ((jobs <= cores)); do
  took=1e9 apart=1e9
  for _ in $(seq "$REPEAT"); do
    took=$(least "$took" "$(seconds "$work/apr.jsonl" "$CALC" --batch --jobs "$jobs")")
    apart=$(least "$apart" "$(separately "$jobs")")
  done
  speedup=$(ratio "$single" "$took")
  ceiling=$(ratio "$single" "$apart")
  printf '%-6s %10.3f %9.2f %8.2f %10.3f %9.2f %10.2f\n' "$jobs" "$took" "$speedup" "$(ratio "$speedup" "$jobs")" \
    "$apart" "$(ratio "$ceiling" "$jobs")" "$(ratio "$apart" "$took")"
  if ((jobs < cores && jobs * 2 > cores)); then jobs=$cores; else jobs=$((jobs * 2)); fi
done
"$CALC" --batch <"$work/apr.jsonl" >"$work/one.jsonl"
"$CALC" --batch --jobs 0 <"$work/apr.jsonl" | cmp -s - "$work/one.jsonl" && echo "--jobs 0: the same answers in the same order" ||
  { echo "--jobs 0: the answers differ" >&2; exit 1; }

echo
echo "peak memory of kestryn-calc --batch on mixed requests (answers checked, then dropped)"
for count in "$LINES" $((LINES * 5)); do
  bash scripts/gen-batch-requests.sh "$count" >"$work/mixed.jsonl"
  /usr/bin/time -f '%M' -o "$work/time.txt" "$CALC" --batch <"$work/mixed.jsonl" >"$work/results.jsonl"
  answers=$(wc -l <"$work/results.jsonl")
  errors=$(grep -c '"error"' "$work/results.jsonl" || true)
  echo "lines: $count, answers: $answers, error lines: $errors, maximum resident set size: $(cat "$work/time.txt") KB"
done

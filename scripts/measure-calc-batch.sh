#!/usr/bin/env bash
# Peak memory and time of kestryn-calc --batch over 100,000 request lines (GNU time's maximum
# resident set size). KESTRYN_BUILD names the build folder (default build); LINES the count.
set -euo pipefail
cd "$(dirname "$0")/.."
CALC="${KESTRYN_BUILD:-build}/kestryn-calc"
LINES="${LINES:-100000}"
[ -x "$CALC" ] || { echo "measure-calc-batch: $CALC is not built" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A seeded mix of every computed field, edge values and bad lines.
bash scripts/gen-batch-requests.sh "$LINES" >"$work/requests.jsonl"
/usr/bin/time -v "$CALC" --batch <"$work/requests.jsonl" >"$work/results.jsonl" 2>"$work/time.txt"
answers=$(wc -l <"$work/results.jsonl")
errors=$(grep -c '"error"' "$work/results.jsonl" || true)
echo "lines: $LINES, answers: $answers, error lines: $errors"
grep -E 'Maximum resident set size|Elapsed \(wall clock\)' "$work/time.txt" | sed 's/^[[:space:]]*//'

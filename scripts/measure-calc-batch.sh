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
# A mix of every computed field, with a bad line now and then.
awk -v n="$LINES" 'BEGIN {
  for (i = 0; i < n; i++) {
    p = 1000 + (i % 997) * 100; k = i % 7
    if (k == 0) printf "{\"solve\":\"payment\",\"principal\":%d,\"apr\":%.3f,\"years\":%d}\n", p, 3 + (i % 90) / 10, 1 + i % 30
    else if (k == 1) printf "{\"solve\":\"apr\",\"principal\":%d,\"payments\":60,\"payment\":%.2f}\n", p, p / 50
    else if (k == 2) printf "{\"solve\":\"principal\",\"apr\":7.5,\"payments\":360,\"payment\":%.2f}\n", p / 100
    else if (k == 3) printf "{\"solve\":\"payments\",\"principal\":%d,\"apr\":6,\"payment\":%.2f}\n", p, p / 40
    else if (k == 4) printf "{\"solve\":\"deferred\",\"principal\":%d,\"apr\":12,\"payments\":12,\"payment\":%.2f}\n", p, p / 15
    else if (k == 5) printf "{\"solve\":\"balance\",\"principal\":%d,\"apr\":9,\"payments\":120,\"balance-at\":%d}\n", p, i % 120
    else printf "{\"solve\":\"payment\",\"principal\":\n"
  }
}' >"$work/requests.jsonl"
/usr/bin/time -v "$CALC" --batch <"$work/requests.jsonl" >"$work/results.jsonl" 2>"$work/time.txt"
answers=$(wc -l <"$work/results.jsonl")
errors=$(grep -c '"error"' "$work/results.jsonl" || true)
echo "lines: $LINES, answers: $answers, error lines: $errors"
grep -E 'Maximum resident set size|Elapsed \(wall clock\)' "$work/time.txt" | sed 's/^[[:space:]]*//'

#!/usr/bin/env bash
# Writes LINES request lines for kestryn-calc --batch to standard output: every field solved, each
# option with ordinary, edge and out-of-range values, and bad lines (broken JSON, unknown or
# refused options, impossible dates). With "classic" as third argument only the options of the
# first kestryn-calc are used (no extra payments, lump sums, --solve extra or --compare), for
# comparing with a build older than those. The same arguments always give the same lines, so two
# builds can be compared byte for byte:
#   bash scripts/gen-batch-requests.sh 100000 >requests.jsonl
#   old/kestryn-calc --batch <requests.jsonl >old.jsonl; build/kestryn-calc --batch <requests.jsonl >new.jsonl
#   cmp old.jsonl new.jsonl
# With a solve word (payment, principal, payments, apr, deferred or balance) instead, only requests
# of that kind, with the classic options and no bad lines, for measuring one kind at a time. The
# words rate, rate-compounding and rate-due-start give rate requests that have a rate (the payment
# of a known rate, to the cent; interest compounded quarterly to weekly, or payments at the start),
# extra-plan payment requests with an extra payment plan, and extra requests of --solve extra.
# Usage: gen-batch-requests.sh LINES [SEED [classic|SOLVE|KIND]]   (SEED defaults to 1)
set -euo pipefail
lines="${1:?usage: gen-batch-requests.sh LINES [SEED [classic|SOLVE]]}"
seed="${2:-1}"
classic=0
only=""
case "${3:-}" in
  classic) classic=1 ;;
  payment|principal|payments|apr|deferred|balance) classic=1; only="$3" ;;
  rate|rate-compounding|rate-due-start|extra-plan|extra) only="$3" ;;
  "") ;;
  *) echo "gen-batch-requests: the third argument can only be classic, a solve word or a kind to measure" >&2; exit 2 ;;
esac
[[ "$lines" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || { echo "gen-batch-requests: LINES and SEED are whole numbers" >&2; exit 2; }

# The generator is its own (Park-Miller) so that every awk gives the same numbers.
awk -v n="$lines" -v seed="$seed" -v classic="$classic" -v only="$only" '
function rnd(k) { state = (state * 48271) % 2147483647; return state % k }
function pick(list,   parts, count) { count = split(list, parts, " "); return parts[rnd(count) + 1] }
function money(top) { return sprintf("%.2f", rnd(top * 100 + 1) / 100) }
function amount(kind) {
  kind = rnd(20)
  if (kind == 0) return "0"
  if (kind == 1) return pick("0.01 0.005 10000000 10000000.01 21474836.47 21474836.48 -5 1e3 99999999")
  if (kind < 8) return rnd(1000) * 100
  if (kind < 14) return money(50000)
  return money(rnd(4) == 0 ? 10000000 : 500000)
}
function rate(kind) {
  kind = rnd(12)
  if (kind == 0) return "0"
  if (kind == 1) return pick("99.999 100 0.001 -1 12.3456 50")
  if (kind < 6) return sprintf("%.3f", rnd(25000) / 1000)
  if (kind < 9) return sprintf("%.2f", rnd(2000) / 100)
  return rnd(30)
}
function count() { return rnd(10) == 0 ? pick("0 1 32767 32768 -3 2.5") : 1 + rnd(rnd(3) == 0 ? 600 : 60) }
function date(   year, month, day) {
  if (rnd(30) == 0) return pick("2024-02-29 2023-02-29 2026-13-01 2026-04-31 1999-12-31 2099-12-31 2026-1-5 yesterday")
  year = 1990 + rnd(60); month = 1 + rnd(12)
  day = rnd(4) == 0 ? pick("28 29 30 31") : 1 + rnd(28)
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) day = 30
  if (month == 2 && day > 28) day = 28
  return sprintf("%04d-%02d-%02d", year, month, day)
}
function member(key, value, quoted) {
  line = line (line == "{" ? "" : ",") "\"" key "\":" (quoted ? "\"" value "\"" : value)
}
# One member per option with the probability p in percent.
function maybe(p, key, value, quoted) { if (rnd(100) < p) member(key, value, quoted) }
function request(solve) {
  line = "{"
  member("solve", solve, 1)
  maybe(solve == "principal" ? 15 : 90, "principal", amount())
  maybe(25, "costs", amount())
  maybe(20, "points", rnd(3) == 0 ? rnd(101) : sprintf("%.3f", rnd(10000) / 1000))
  maybe(solve == "deferred" ? 10 : 20, "deferred", rnd(10) == 0 ? amount() : money(2000))
  maybe(solve == "apr" ? 10 : 90, "apr", rate())
  maybe(70, "per-year", rnd(30) == 0 ? pick("3 0 53 -12 12.5") : pick("1 2 4 12 12 12 24 26 52"))
  if (solve != "payments") {
    if (rnd(2) == 0) member("years", rnd(10) == 0 ? pick("0 40 3000 1.5") : 1 + rnd(30))
    else maybe(85, "payments", count())
  } else maybe(10, "payments", count())
  maybe(solve == "payment" ? 10 : 90, "payment", amount())
  maybe(solve == "balance" ? 85 : 5, "balance-at", rnd(10) == 0 ? pick("0 -1 99999 32767 400") : rnd(60))
  maybe(85, "first-payment", date(), 1)
  maybe(15, "currency", rnd(10) == 0 ? pick("FRF \\u00a3") : pick("$ EU DM Fr"), 1)
  if (!classic) extras(solve)
  return line "}"
}
# Extra payments and lump sums (every solve may carry them), the target of --solve extra.
function extras(solve,   lumps) {
  if (solve == "extra") maybe(95, "target-payments", rnd(12) == 0 ? pick("0 32768 -1") : 1 + rnd(360))
  if (rnd(100) >= (solve == "extra" ? 30 : 15)) return
  maybe(80, "extra", rnd(10) == 0 ? pick("0 -5 10000001 0.001") : money(rnd(3) == 0 ? 5000 : 300))
  maybe(30, "extra-from", rnd(10) == 0 ? pick("0 -2 40000") : 1 + rnd(60))
  maybe(30, "extra-to", rnd(10) == 0 ? pick("0 -2 40000") : 1 + rnd(240))
  for (lumps = rnd(3); lumps > 0; lumps--)
    member("lump", rnd(10) == 0 ? pick("100 @12 5@0 x@3 0.001@2") : money(20000) "@" (1 + rnd(120)), 1)
}
function bad(   kind) {
  kind = rnd(12)
  if (kind == 0) return "{\"solve\":\"payment\",\"principal\":"
  if (kind == 1) return "{\"solve\":\"mortgage\",\"principal\":1000}"
  if (kind == 2) return "{\"principal\":1000,\"apr\":5,\"years\":3}"
  if (kind == 3) return "{\"solve\":\"payment\",\"colour\":\"blue\"}"
  if (kind == 4) return "{\"solve\":\"payment\",\"principal\":1000,\"apr\":5,\"years\":3,\"schedule\":\"csv\"}"
  if (kind == 5) return "{\"solve\":\"payment\",\"json\":true}"
  if (kind == 6) return "{\"solve\":\"payment\",\"principal\":\"ten\"}"
  if (kind == 7) return "{\"solve\":\"apr\",\"load\":\"/nonexistent/KESTRYN.KLD\"}"
  if (kind == 8) return "[1,2,3]"
  if (kind == 9) return "not json at all"
  if (kind == 10) return "{\"solve\":\"payment\",\"principal\":1000,\"principal\":2000,\"apr\":5}"
  if (kind == 11 && !classic) return "{\"solve\":\"payment\",\"principal\":1000,\"apr\":5,\"years\":3,\"compare\":\"/nonexistent/OTHER.KLD\"}"
  return "{\"solve\":\"payments\",\"principal\":1000,\"apr\":5,\"years\":2,\"payments\":24}"
}
# A rate request that has a rate: the payment of a known rate over 1 to 360 payments, to the cent.
function solvable(kind,   principal, perYear, payments, apr, m, i, pay) {
  principal = 1000 + rnd(49900000) / 100; perYear = pick("12 12 12 4 26 52"); payments = 1 + rnd(360)
  apr = (1 + rnd(29999)) / 1000; i = apr / 100 / perYear
  line = "{"
  member("solve", "apr", 1); member("principal", principal); member("per-year", perYear); member("payments", payments)
  if (kind == "rate-compounding") {
    m = pick("1 2 4 52"); member("compounding", m)
    i = (1 + apr / 100 / m) ^ (m / perYear) - 1
  }
  pay = principal * i / (1 - (1 + i) ^ -payments)
  if (kind == "rate-due-start") { member("due", "start", 1); pay /= 1 + i }
  member("payment", sprintf("%.2f", pay))
  return line "}"
}
# A payment request with an extra payment plan, or a --solve extra request with its target.
function planned(kind) {
  line = "{"
  member("solve", kind == "extra" ? "extra" : "payment", 1)
  member("principal", 5000 + rnd(50000000) / 100); member("apr", (1 + rnd(19999)) / 1000)
  member("payments", 12 * (1 + rnd(30)))
  if (kind == "extra") member("target-payments", 1 + rnd(120))
  else {
    member("extra", money(rnd(3) == 0 ? 2000 : 300))
    maybe(30, "extra-from", 1 + rnd(60))
    maybe(20, "lump", money(20000) "@" (1 + rnd(120)), 1)
  }
  return line "}"
}
BEGIN {
  state = (seed % 2147483646) + 1
  for (i = 0; i < n; i++) {
    if (only ~ /^rate/) print solvable(only)
    else if (only == "extra-plan" || only == "extra") print planned(only)
    else if (only != "") print request(only)
    else if (rnd(25) == 0) print bad()
    else print request(pick(classic ? "payment principal payments apr deferred balance" : "payment principal payments apr deferred balance extra"))
  }
}'

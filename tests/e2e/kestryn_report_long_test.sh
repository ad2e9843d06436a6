#!/usr/bin/env bash
# The longest schedule there is, 32,767 weekly payments, as a report printed by headless Chromium:
# it prints without a browser error on Letter, every row in order and none past the margins.
set -u
source "$(dirname "$0")/report_lib.sh"
report_init

terms=(--solve payment --principal 250000 --apr 6.5 --payments 32767 --per-year 52 --first-payment 2027-02-01)
"$calc" "${terms[@]}" --report html --output "$work/long.html" || report_fail "no report"
"$calc" "${terms[@]}" --schedule json >"$work/schedule.json"
report_print "$work/long.html" "$work/long.pdf" 540
report_rows "$work/long.pdf" >"$work/rows.txt"
[ "$(wc -l <"$work/rows.txt")" -eq 32767 ] || report_fail "$(wc -l <"$work/rows.txt") rows in the PDF, not 32767"
expected_rows "$work/schedule.json" | diff -q - "$work/rows.txt" >/dev/null || report_fail "the rows differ"
pages=$(report_pages "$work/long.pdf")
report_text "$work/long.pdf" "$pages" "$pages" | grep -q "Page $pages of $pages" || report_fail "no last page number"
report_check_paper "$work/long.pdf" "612 x 792"
echo "ok 32767 payments on $pages pages"

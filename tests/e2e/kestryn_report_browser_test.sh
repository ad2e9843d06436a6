#!/usr/bin/env bash
# The loan report in a real browser: kestryn-calc's report printed by headless Chromium on Letter
# and A4 and read back from the PDF (the figures and every row of the schedule as kestryn-calc
# gives them, the heading and the page number on every page, nothing past the margins, the
# pages a 360-payment loan takes), a screenshot of its first page, the report of an extra plan,
# texts typed with markup in them, and File > Export report in the real program.
set -u
source "$(dirname "$0")/report_lib.sh"
report_init

# A 30-year mortgage with financed costs and points: the APR with costs is in the figures.
terms=(--solve payment --principal 250000 --apr 6.5 --years 30 --first-payment 2027-02-01 --loan-date 2027-01-01
       --costs 3000 --points 1)
"$calc" "${terms[@]}" --report html --output "$work/loan.html" || report_fail "no report"
"$calc" "${terms[@]}" --json >"$work/loan.json"
"$calc" "${terms[@]}" --schedule json >"$work/schedule.json"

# The page names nothing outside itself and needs no script.
grep -Eio '<script|<link|<img|<iframe|<object|src=|href=|url\(|@import|https?:' "$work/loan.html" | head -3 | grep . &&
    report_fail "the report refers to something outside itself"

report_print "$work/loan.html" "$work/letter.pdf"
pages=$(report_pages "$work/letter.pdf")
# The terms, figures and charts take three pages, the schedule's 360 rows seven more.
[ "$pages" -le 10 ] || report_fail "360 payments take $pages pages on Letter, more than 10"
report_check_paper "$work/letter.pdf" "612 x 792"

# The figures, as kestryn-calc computes them.
payment=$(money "$(jq .Payment "$work/loan.json")")
interest=$(money "$(jq .Totals.Interest "$work/schedule.json")")
paid=$(money "$(jq .Totals.Payments "$work/schedule.json")")
apr=$(jq -r '.AprWithCosts | tostring' "$work/loan.json")
first=$(report_text "$work/letter.pdf" 1 1)
figures=$(grep -A1 "Monthly payment" <<<"$first" | tail -1 | tr -s ' ')
[ "$figures" = " \$$payment \$$interest \$$paid" ] ||
    report_fail "figures \"$figures\", kestryn-calc: \$$payment \$$interest \$$paid"
grep -A1 "APR with costs" <<<"$first" | grep -q "$(printf '%.3f' "$apr") %" || report_fail "no APR with costs $apr"
grep -A1 "Paid off" <<<"$first" | grep -q "01/01/2057" || report_fail "no payoff date: $first"
# What a lender discloses, as kestryn-calc --disclosure gives it.
"$calc" "${terms[@]}" --disclosure --json >"$work/disclosure.json"
charge=$(money "$(jq .FinanceCharge "$work/disclosure.json")")
grep -A1 "Finance charge" <<<"$first" | grep -q "\$$charge" || report_fail "no finance charge \$$charge"
us=$(jq .AprUs "$work/disclosure.json")
grep -q "APR (US actuarial) *$(printf '%.2f' "$us") % ($(printf '%.4f' "$us"))" <<<"$(report_text "$work/letter.pdf" 1 2)" ||
    report_fail "no US APR $us"

# Every row, in order, none cut across pages, the last with the balance 0.00.
report_rows "$work/letter.pdf" >"$work/rows.txt"
expected_rows "$work/schedule.json" >"$work/expected.txt"
[ "$(wc -l <"$work/rows.txt")" -eq 360 ] || report_fail "$(wc -l <"$work/rows.txt") schedule rows in the PDF, not 360"
diff "$work/expected.txt" "$work/rows.txt" >"$work/rows.diff" || report_fail "rows differ: $(head -5 "$work/rows.diff")"
tail -1 "$work/rows.txt" | grep -q ' 0\.00$' || report_fail "the last balance is not 0.00"
report_text "$work/letter.pdf" | grep -q "Totals *\$*$paid *$interest *255,500.00" ||
    report_fail "no totals line"

# Every page is numbered; from the schedule's first page on, each repeats its heading.
schedule_from=0
for ((page = 1; page <= pages; ++page)); do
    text=$(report_text "$work/letter.pdf" "$page" "$page")
    grep -q "Page $page of $pages" <<<"$text" || report_fail "page $page has no \"Page $page of $pages\""
    grep -q "Amortization schedule" <<<"$text" && schedule_from=$page
    if [ "$schedule_from" -gt 0 ]; then
        tr -s ' ' <<<"$text" | grep -q "No. Date Payment Interest Principal Balance" ||
            report_fail "schedule page $page has no heading"
    fi
done
[ "$schedule_from" -gt 0 ] || report_fail "no schedule in the PDF"
# The charts' SVG is drawn: their axes' amounts and years are text in the PDF.
report_text "$work/letter.pdf" 1 2 | grep -q "300,000" || report_fail "no balance chart"
report_text "$work/letter.pdf" 1 3 | grep -q "20,000" || report_fail "no yearly chart"

# A4: the same report on narrower, longer paper, as a printer set to A4 prints it.
sed 's|</style>|@page { size: A4; }</style>|' "$work/loan.html" >"$work/a4.html"
report_print "$work/a4.html" "$work/a4.pdf"
report_check_paper "$work/a4.pdf" "59[45].[0-9]* x 84[12].[0-9]*"
[ "$(report_pages "$work/a4.pdf")" -le 10 ] || report_fail "360 payments take more than 10 pages on A4"
report_rows "$work/a4.pdf" | diff -q "$work/expected.txt" - >/dev/null || report_fail "A4 rows differ"

# The first page as a browser window of Letter's width at 96 dpi shows it.
report_shot "$work/loan.html" "$work/first.png" 816 1056
[ "$(head -c 8 "$work/first.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || report_fail "no PNG"
[ "$(od -An -tu1 -j16 -N8 "$work/first.png" | tr -s ' ')" = " 0 0 3 48 0 0 4 32" ] || report_fail "not 816 x 1056"
cp "$work/first.png" "$KESTRYN_BUILD_DIR/report-first-page.png"

# An extra plan: what it saves, the Extra column, the loan without it in the charts' legends.
"$calc" "${terms[@]}" --extra 200 --json >"$work/plan.json"
"$calc" "${terms[@]}" --extra 200 --schedule json >"$work/plan-schedule.json"
"$calc" "${terms[@]}" --extra 200 --report html >"$work/plan.html"
report_print "$work/plan.html" "$work/plan.pdf"
plan=$(report_text "$work/plan.pdf" 1 2)
saved=$(money "$(jq .InterestSaved "$work/plan.json")")
grep -A1 "Interest saved by the extras" <<<"$plan" | grep -q "\$$saved" || report_fail "no interest saved \$$saved"
grep -q "without the extras" <<<"$plan" || report_fail "the balance chart has no loan without the extras"
report_rows "$work/plan.pdf" | diff -q <(expected_rows "$work/plan-schedule.json") - >/dev/null ||
    report_fail "the plan's rows differ"
[ "$(report_rows "$work/plan.pdf" | wc -l)" -eq "$(jq .PayoffPaymentNumber "$work/plan.json")" ] ||
    report_fail "the plan's row count is not its payoff payment"

# Rate changes: every row with the rate in force, as kestryn-calc's schedule has it.
changes=(--rate-change 7.25@61 --rate-change 5.5@121)
"$calc" "${terms[@]}" "${changes[@]}" --schedule json >"$work/changes-schedule.json"
"$calc" "${terms[@]}" "${changes[@]}" --report html --output "$work/changes.html" || report_fail "no report"
report_print "$work/changes.html" "$work/changes.pdf"
[ "$(report_rows "$work/changes.pdf" | wc -l)" -eq 360 ] || report_fail "not 360 rows with rate changes"
report_rows "$work/changes.pdf" | diff <(expected_rows "$work/changes-schedule.json") - >"$work/changes.diff" ||
    report_fail "the rows with rate changes differ: $(head -4 "$work/changes.diff")"
grep -q "at the first rate throughout" <<<"$(report_text "$work/changes.pdf" 1 3)" ||
    report_fail "no loan at its first rate beside"

# Texts typed with markup show as typed and run nothing: the script would empty the page. The
# loan file's name has markup too.
company="A&B <script>document.body.textContent='PWNED'</script> \"Co\" &amp; <i>x</i>"
loan_file="$work/a&b<i>.KLD"
jq -nc --arg company "$company" --arg file "$loan_file" \
    '{solve: "payment", principal: 10000, apr: 12, payments: 12, "first-payment": "2027-02-01",
      LoanCompany: $company, Borrower: "O'"'"'Brien & <b>Sons</b>", Comment: "</p><h1>not a heading", save: $file}' |
    "$calc" --batch >/dev/null
[ -f "$loan_file" ] || report_fail "no loan file with the texts"
"$calc" --load "$loan_file" --solve payment --report html --output "$work/typed.html" || report_fail "no report"
# The page as the browser holds it after reading it (the DOM, with its messages beside it).
report_browser 120 --dump-dom "file://$work/typed.html" || report_fail "Chromium did not read the page"
cp "$work/browser.log" "$work/dom.html"
grep -qi "<script\|<i>x\|<b>Sons\|<h1>not" "$work/dom.html" && report_fail "typed markup became elements"
report_print "$work/typed.html" "$work/typed.pdf"
typed=$(report_text "$work/typed.pdf" 1 1)
for text in "$company" "O'Brien & <b>Sons</b>" "</p><h1>not a heading" "Loan file: $loan_file" "Monthly payment"; do
    grep -qF "$text" <<<"$typed" || report_fail "\"$text\" is not shown as typed: $typed"
done

# File > Export report in the real program, then printed: the payment the form shows.
source "$(dirname "$0")/lib.sh"
if [ -x "$KESTRYN_BUILD_DIR/kestryn" ] && [ -f "$KESTRYN_BUILD_DIR/KESTRYN.OVR" ] && command -v tmux >/dev/null; then
    rm -rf "$work/profile"
    e2e_init
    trap 'e2e_cleanup; rm -rf "$work"' EXIT
    program="$KESTRYN_BUILD_DIR/kestryn"
    cd "$work" || exit 1
    e2e_kestryn_start
    e2e_enter_field p 10000
    e2e_enter_field r 12
    e2e_enter_field d 12
    e2e_wait_row 17 "Payment: \$888.49"
    e2e_keys M-i
    e2e_wait_for "Export report..."
    e2e_text r
    e2e_wait_for "Export report"
    e2e_wait_for "REPORT.html"
    e2e_keys Enter
    e2e_wait_for "The report (12 payments) is in REPORT.html"
    e2e_leave_kestryn
    report_print "$work/REPORT.html" "$work/program.pdf"
    grep -A1 "Monthly payment" <<<"$(report_text "$work/program.pdf" 1 1)" | grep -q '\$888\.49' ||
        report_fail "the program's report has no payment \$888.49"
    [ "$(report_rows "$work/program.pdf" | wc -l)" -eq 12 ] || report_fail "the program's report has not 12 rows"
else
    echo "SKIP: the program's File > Export report (kestryn, KESTRYN.OVR or tmux missing)"
fi
echo "ok report in the browser ($pages pages on Letter)"

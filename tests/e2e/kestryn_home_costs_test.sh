#!/usr/bin/env bash
# The real kestryn in tmux: Table > Home costs... with the whole monthly payment and the end of
# the mortgage insurance, kept in the loan file and found there after a new start; then
# Comparisons > What can I afford... with those costs, for a budget and for an income.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init

# Table > Home costs...
open_dialog() {
    e2e_keys M-l
    e2e_wait_for "Home costs..."
    e2e_text h
    e2e_wait_for " Home costs "
}
# A field of the dialog by its hot key, typed over and left with Tab.
fill() {
    e2e_keys "M-$1"
    e2e_wait_cursor_row "$2"
    e2e_keys C-y
    e2e_text "$3"
    e2e_keys Tab
}

e2e_kestryn_start
# 360,000.00 at 6.5 % over 360 payments: 2,275.44 a month.
e2e_enter_field p 360000
e2e_enter_field r 6.5
e2e_enter_field d 360
e2e_wait_row 17 "Payment: \$2275.44"

# 400,000 home, 10 % down, tax 4,800, insurance 1,200, dues 50, mortgage insurance 0.5 %.
open_dialog
fill v 6 400000
fill d 7 10%
fill t 8 4800
fill i 9 1200
fill a 10 50
fill m 11 0.5
e2e_wait_row 13 "Escrow 500.00 + dues 50.00 + mortgage insurance 150.00"
e2e_wait_row 14 "Total a month: 2,975.44 (principal and interest 2,275.44)"
e2e_wait_row 15 "Mortgage insurance ends after payment 109 ("
e2e_wait_row 16 "16,350.00 of it in all"
e2e_pass "the dialog shows 2,975.44 a month and mortgage insurance to payment 109"
fill w 12 request80
e2e_wait_row 15 "Mortgage insurance ends after payment 95 ("
e2e_keys Enter
e2e_wait_row 2 "Amortization schedule"
e2e_wait_row 3 "Payment Interest Principal   Balance Escrow     MI    Total"
e2e_wait_row 4 " 2275.44  1950.00    325.44 359674.56 500.00 150.00  2975.44"
# The yearly totals add the escrow and the mortgage insurance paid: 12 payments in the second year.
e2e_text y
e2e_wait_row 3 " Year  Pmts       Paid   Interest  Principal     Balance    Escrow        MI"
e2e_wait_row 5 "    12  27,305.28"
e2e_wait_row 5 "6,000.00  1,800.00"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "requested at 80 % it ends after payment 95; the schedule gains Escrow, MI and Total, the years the escrow and MI paid"

# Kept in the loan file: the dialog holds them after a new start.
e2e_save_loan HOME
size=$(stat -c %s "$work/HOME.KLD")
[ "$size" -gt 355 ] || e2e_fail "HOME.KLD has $size bytes: no extension block"
e2e_leave_kestryn
e2e_kestryn_start
e2e_load_loan HOME.KLD
open_dialog
e2e_wait_row 7 "10%"
e2e_wait_row 12 "request80"
e2e_wait_row 14 "Total a month: 2,975.44"
e2e_keys Escape
e2e_wait_gone " Home costs "
e2e_pass "the home costs come back with HOME.KLD"

# The whole monthly payment of a principal in cents with the loan's costs, worked out here: the
# level payment at 6.5 % over 360 months to the cent, escrow 500.00, dues 50.00 and mortgage
# insurance of 0.5 % a year / 12 (with 10 % down always insured).
total_of() {
    awk -v p="$1" 'BEGIN { r = 0.065 / 12; level = p * r / (1 - (1 + r) ^ -360);
        printf "%d\n", int(level + 0.5) + 50000 + 5000 + int((p * 500 * 2 + 1200000) / 2400000) }'
}
# The largest principal on the dialog is within the limit (cents) and one cent more is not; it
# is the one kestryn-calc finds for the same limits.
check_largest() {
    local limit=$1 expected=$2 shown cents
    e2e_wait_for "Largest principal:   $expected"
    shown=$(e2e_screen | sed -n 's/.*Largest principal: *\([0-9,.]*\).*/\1/p' | tr -d ,)
    cents=$(awk -v x="$shown" 'BEGIN { printf "%d", x * 100 + 0.5 }')
    [ "$(total_of "$cents")" -le "$limit" ] || e2e_fail "$shown costs more than $limit cents a month"
    [ "$(total_of $((cents + 1)))" -gt "$limit" ] || e2e_fail "one cent more than $shown is still within $limit cents"
}
# kestryn-calc's largest principal with the loan's costs, with thousands marked as the dialog does.
calc_largest() {
    "$KESTRYN_BUILD_DIR/kestryn-calc" --solve principal --apr 6.5 --payments 360 --down-payment 10% \
        --property-tax 4800 --insurance 1200 --hoa 50 --mortgage-insurance 0.5 --mi-ends request80 "$@" --json |
        sed -n 's/.*"MaxPrincipal":\([0-9.]*\).*/\1/p' | sed ':a; s/\([0-9]\)\([0-9]\{3\}[.,]\)/\1,\2/; ta'
}
open_afford() {
    e2e_keys M-a
    e2e_wait_for "What can I afford..."
    e2e_text w
    e2e_wait_row 5 " What can I afford "
}
budget=$(calc_largest --housing-budget 3000)
[ -n "$budget" ] || e2e_fail "kestryn-calc found no principal for a budget of 3000"
open_afford
e2e_wait_row 11 "At 6.5 % over 360 payments, with the home costs:"
fill b 6 3000
check_largest 300000 "$budget"
e2e_wait_for "Total a month:       3,000.00 of at most 3,000.00"
e2e_wait_for "Limit that binds:    the budget"
e2e_pass "a budget of 3,000 a month buys a principal of $budget, one cent more would not fit"
income=$(calc_largest --income 10000 --debts 500)
fill b 6 ""
fill i 7 10000
fill d 8 500
check_largest 280000 "$income"
e2e_wait_for "Limit that binds:    the housing ratio, 28 % of the income"
e2e_keys Escape
e2e_wait_gone " What can I afford "
e2e_wait_for "Payment: \$2275.44"
e2e_pass "an income of 10,000 with 500 of debts: the housing ratio binds at $income, the loan unchanged"
e2e_leave_kestryn

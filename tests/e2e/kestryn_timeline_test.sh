#!/usr/bin/env bash
# The real kestryn in tmux: a loan whose rate changes, typed in Table > Rate changes..., on the
# schedule (a line before the payment of each change), the yearly totals and the chart (the rate
# of each year, a line before the year of each change), then saved, loaded again after a new start
# and still changing its rate; then a payment holiday typed in Table > Interest-only and
# holidays..., on the schedule and the chart. The payments after the changes are a running
# balance's, worked out here.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init

# 10,000.00 at 12 % over 36 monthly payments, the rate 15 % from payment 7 and 9 % from payment 25,
# the payment worked out again over the payments left at each change: a running balance in
# cents, each period's interest and each payment rounded to the cent.
payments=$(awk 'function level(b, r, n) { return int(b * r / (1 - (1 + r) ^ -n) + 0.5) }
BEGIN {
    b = 1000000; r = 0.01; p = level(b, r, 36)
    for (k = 1; k <= 36; k++) {
        if (k == 7) { r = 0.0125; p = level(b, r, 36 - k + 1); p7 = p }
        if (k == 25) { r = 0.0075; p = level(b, r, 36 - k + 1); p25 = p }
        b -= p - int(b * r + 0.5)
    }
    printf "%d.%02d %d.%02d\n", p7 / 100, p7 % 100, p25 / 100, p25 % 100
}')
read -r after7 after25 <<<"$payments"
[ -n "$after25" ] || e2e_fail "no payments worked out: $payments"

e2e_kestryn_start
e2e_enter_field p 10000
e2e_enter_field r 12
e2e_enter_field d 36
e2e_wait_row 17 "Payment: \$332.14"
# The first payment on a date of its own: payments 1-12 fall in 2031, 13-24 in 2032, 25-36 in 2033.
e2e_keys M-f
e2e_keys C-y
e2e_text 01/20/2031
e2e_keys Enter
e2e_wait_for "01/20/2031"

# Table > Rate changes...: two lines, the second opened with F5; beside each its payment.
e2e_keys M-l
e2e_wait_for "Rate changes..."
e2e_text r
e2e_wait_for " Rate changes "
e2e_wait_for "Rate 12.000 % from payment 1, payment 332.14"
e2e_text 7
e2e_keys Tab
e2e_text 15
e2e_keys F5
e2e_text 25
e2e_keys Tab
e2e_text 9
e2e_keys Tab
e2e_wait_row 8 "$after7"
e2e_wait_row 9 "$after25"
e2e_pass "the rate changes typed in the dialog: $after7 from payment 7, $after25 from payment 25"

# Enter: the schedule, a line before payment 7 and before payment 25.
e2e_keys Enter
e2e_wait_row 2 "Amortization schedule"
e2e_wait_for "       From payment 7: 15.000 %, payment $after7"
e2e_keys PageDown
e2e_wait_for "       From payment 25: 9.000 %, payment $after25"
e2e_pass "the schedule shows each change before its payment"

# The yearly totals and the chart: the rate of each year, a line before the year of each change.
e2e_text y
e2e_wait_row 2 "Yearly totals"
e2e_wait_row 3 " Year  Pmts  Rate %          Paid"
e2e_wait_row 4 " From payment 7: 15.000 %, payment $after7"
e2e_wait_row 5 " 2031    12  15.000"
e2e_wait_row 6 " 2032    12  15.000"
e2e_wait_row 7 " From payment 25: 9.000 %, payment $after25"
e2e_wait_row 8 " 2033    12   9.000"
e2e_text c
e2e_wait_row 2 "Principal and interest paid per year"
e2e_wait_row 4 " From payment 7: 15.000 %, payment $after7"
e2e_wait_row 5 " 2031 15.000 █"
e2e_wait_row 8 " 2033  9.000 █"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "the yearly totals and the chart show the rate of each year"

# Saved, and loaded again after a new start: the message line names the changes.
e2e_save_loan RATES
e2e_leave_kestryn
e2e_kestryn_start
e2e_load_loan RATES.KLD
e2e_wait_for "Rate changes: 2"
e2e_keys M-l
e2e_wait_for "Amortization schedule"
e2e_text a
e2e_wait_for "       From payment 7: 15.000 %, payment $after7"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "the changes are saved in RATES.KLD and come back with it"

# Table > Interest-only and holidays...: payments 13-15 not paid, their interest added to the
# balance; the payment is worked out again from payment 16 over the 21 payments left.
holiday=$(awk 'function level(b, r, n) { return int(b * r / (1 - (1 + r) ^ -n) + 0.5) }
BEGIN {
    b = 1000000; r = 0.01; p = level(b, r, 36)
    for (k = 1; k <= 36; k++) {
        if (k == 7) { r = 0.0125; p = level(b, r, 36 - k + 1) }
        if (k == 25) { r = 0.0075; p = level(b, r, 36 - k + 1); p25 = p }
        i = int(b * r + 0.5)
        if (k >= 13 && k <= 15) { b += i; continue }
        if (k == 16) { p = level(b, r, 36 - k + 1); p16 = p }
        b -= p - i
    }
    printf "%d.%02d %d.%02d\n", p16 / 100, p16 % 100, p25 / 100, p25 % 100
}')
read -r after16 after25h <<<"$holiday"
[ -n "$after25h" ] || e2e_fail "no payments worked out: $holiday"
e2e_keys M-l
e2e_wait_for "Interest-only and holidays..."
e2e_text i
e2e_wait_for " Interest-only and holidays "
e2e_keys M-h
e2e_text 13-15
e2e_keys Tab
e2e_wait_for "From payment 16: payment $after16"
e2e_keys Enter
e2e_wait_row 2 "Amortization schedule"
e2e_wait_for "       Payments 13-15: a payment holiday, the interest added to the balance"
e2e_wait_for "    13   01/20/2032          0.00"
e2e_wait_for "       From payment 16: payment $after16 (after the payment holiday)"
e2e_keys PageDown
e2e_wait_for "       From payment 25: 9.000 %, payment $after25h"
e2e_pass "the holiday of payments 13-15 on the schedule, the payment $after16 after it"
e2e_text c
e2e_wait_row 2 "Principal and interest paid per year"
e2e_wait_row 6 " Payments 13-15: a payment holiday, the interest added to the balance"
e2e_wait_row 7 " From payment 16: payment $after16 (after the payment holiday)"
e2e_wait_row 8 " 2032 15.000 █"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "the chart shows the holiday before its year"
e2e_leave_kestryn

#!/usr/bin/env bash
# The real kestryn in tmux: extra payments in the dialog and the table's summary line, the extra
# solved for a payoff count, the APR with costs, a plan saved and loaded again, and the
# comparison with a loan file and its refinance break-even.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init
calc="$KESTRYN_BUILD_DIR/kestryn-calc"

# Table > Extra payments...
open_dialog() {
    e2e_keys M-l
    e2e_wait_for "Extra payments..."
    e2e_text e
    e2e_wait_for " Extra payments "
}

e2e_kestryn_start
# 200,000.00 at 6.5 % over 360 payments: 1,264.14 a month.
e2e_enter_field p 200000
e2e_enter_field r 6.5
e2e_enter_field d 360
e2e_wait_row 17 "Payment: \$1264.14"

# 200.00 more with every payment: the table has the extras column and says what they save.
open_dialog
e2e_text 200
e2e_keys Enter
e2e_wait_row 2 "Amortization schedule"
e2e_wait_row 3 "Payment     Extra    Interest"
e2e_wait_row 4 "1,464.14    200.00    1,083.33"
e2e_wait_row 22 " Extras: paid off "
e2e_wait_row 22 ", 110 payments and 90,074.66 interest saved"
e2e_wait_row 23 "250 payments, total interest 165,011.16"
e2e_text y
e2e_wait_row 2 "Yearly totals"
e2e_wait_row 22 "110 payments and 90,074.66 interest saved"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "an extra of 200.00 pays off in 250 payments and saves 90,074.66 of interest"

# The smallest extra that pays off within 240 payments, solved to the cent.
open_dialog
e2e_keys M-w
e2e_wait_cursor_row 13   # the payoff count field is open
e2e_text 240
e2e_keys Enter
e2e_wait_row 23 "240 payments, total interest"
e2e_wait_row 4 "227.01"
e2e_keys Escape
e2e_wait_for "Loan Company:"
open_dialog
e2e_wait_row 7 "227.01"
e2e_keys Escape
e2e_wait_gone " Extra payments "
e2e_pass "pay off within 240 payments: an extra of 227.01"

# Financed costs: the APR with costs stands beside the rate, above the plan's line.
e2e_enter_field c 3500
e2e_wait_row 17 "Payment: \$1286.26"
e2e_keys M-l
e2e_wait_for "Extra payments..."
e2e_text a
e2e_wait_row 21 " Annual rate 6.5 %   APR with costs 6.668 %"
e2e_wait_row 22 " Extras: paid off "
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "costs of 3,500.00 give an APR with costs of 6.668 %"

# The plan is kept in the loan file and comes back with it after a new start.
e2e_save_loan PLAN
size=$(stat -c %s "$work/PLAN.KLD")
[ "$size" -gt 355 ] || e2e_fail "PLAN.KLD has $size bytes: no extension block"
e2e_leave_kestryn
e2e_kestryn_start
e2e_load_loan PLAN.KLD
e2e_keys M-l
e2e_wait_for "Extra payments..."
e2e_text a
e2e_wait_row 4 "227.01"
e2e_wait_row 22 " Extras: paid off "
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "the plan is saved in PLAN.KLD ($size bytes) and loaded back"

# Beside a loan at 5.5 % over 300 payments with 3,000.00 of costs, refinanced after payment 60.
"$calc" --solve payment --principal 150000 --costs 3000 --apr 5.5 --payments 300 --save "$work/NEW.KLD" >/dev/null ||
    e2e_fail "kestryn-calc could not write NEW.KLD"
e2e_enter_field c 0
e2e_wait_row 17 "Payment: \$1264.14"
e2e_keys M-a
e2e_wait_for "Compare with a loan file..."
e2e_text c
e2e_wait_for "Loan file to compare with"
e2e_keys C-y
e2e_text NEW.KLD
e2e_keys Enter
e2e_wait_row 2 "Compare with a loan file"
e2e_wait_row 6 "Payment                        1,264.14            939.55           -324.59"
e2e_wait_row 12 "APR with costs                  6.500 %           5.705 %            -0.795"
e2e_wait_row 14 "after payment 0"
e2e_keys PageDown PageDown PageDown PageDown PageDown
e2e_wait_row 14 "after payment 60"
e2e_wait_row 15 "balance 187,221.64, new payment 1,149.70"
e2e_wait_row 16 "costs paid up front; the savings added up by calendar month"
e2e_wait_row 17 "break-even after month 27 ("
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "compared with NEW.KLD: refinanced after payment 60 it breaks even after month 27"
e2e_leave_kestryn

#!/usr/bin/env bash
# The real kestryn in tmux: Settings > Number format 1.234,56 on the form, in its fields and in
# the table, and kept by the loan file.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init

e2e_kestryn_start
# 10,000.00 at 12 % in 12 payments: 888.49 a month; the first pays 100.00 of interest and leaves
# 10,000.00 + 100.00 - 888.49 = 9,211.51.
e2e_enter_field p 10000
e2e_enter_field r 12
e2e_enter_field d 12
e2e_wait_row 17 "Payment: \$888.49"

e2e_keys M-g
e2e_wait_for "Number format..."
e2e_text n
e2e_wait_for " Number format "
e2e_text 2
e2e_wait_for "Numbers are now written 1.234,56."
e2e_wait_row 17 "Payment: \$888,49"
e2e_wait_row 11 "10000,00"
e2e_pass "the form shows 1.234,56 after Settings > Number format"

# The rate field takes 7,5 (7.5 %: 867.57 a month) and refuses a point with the reason.
e2e_enter_field r 7,5
e2e_wait_row 17 "Payment: \$867,57"
e2e_wait_row 14 "7,5"
e2e_keys M-r
e2e_wait_cursor_row 14
e2e_keys C-y
e2e_text 7.
e2e_wait_row 25 "A decimal comma, not a point (7,5) - or choose the number format in Settings."
e2e_keys Escape
e2e_wait_row 14 "7,5"
e2e_pass "the fields take the decimal comma and refuse the point"

e2e_enter_field r 12
e2e_wait_row 17 "Payment: \$888,49"
e2e_keys M-l
e2e_wait_for "Amortization schedule"
e2e_text a
e2e_wait_row 2 "Amortization schedule"
e2e_wait_row 4 "888,49"
e2e_wait_row 4 "9.211,51"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "the table's amounts in 1.234,56"

e2e_save_loan fmt
e2e_leave_kestryn
e2e_kestryn_start
e2e_load_loan fmt.KLD
e2e_wait_row 17 "Payment: \$888,49"
e2e_leave_kestryn
e2e_pass "the loan file keeps the number format"

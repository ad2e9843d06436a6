#!/usr/bin/env bash
# The real kestryn in tmux: Table > Home costs... with the whole monthly payment and the end of
# the mortgage insurance, kept in the loan file and found there after a new start.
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
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "requested at 80 % it ends after payment 95; the schedule gains Escrow, MI and Total"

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
e2e_leave_kestryn

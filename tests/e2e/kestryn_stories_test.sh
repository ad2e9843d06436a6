#!/usr/bin/env bash
# A new user's stories with the real kestryn and its KESTRYN.OVR in tmux: a first loan, the other
# computed fields, saving and loading (by name and through the file list), the amortization table,
# the comparison table, a refused entry, an impossible rate with its hint, and the way out.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init

# The program in a directory of its own, which is also the whole PATH: no init file is found.
start() {
    e2e_start 80 25 "$TERM_UNDER_TEST" env PATH="$work" LANG="$LANG_UNDER_TEST" $COLOUR_UNDER_TEST "$program"
    e2e_wait_for "Loan Company:"
}
# Settings > Computed field, then the quantity's digit; waits for its name on row 5.
compute() {
    e2e_keys M-g
    e2e_wait_for "Computed field..."
    e2e_keys c
    e2e_wait_for " Computed field "
    e2e_text "$1"
    e2e_wait_row 5 "Computed Field: $2"
}
# Escape opens the Exit menu; Enter asks; Yes ends the program with its sign-off line.
leave() {
    e2e_leave_kestryn
    e2e_wait_for "        KESTRYN Ver 2.10"
    e2e_wait_modes "0 0"
}

stories() {
    TERM_UNDER_TEST=$1
    LANG_UNDER_TEST=$2
    COLOUR_UNDER_TEST=${3:-}   # NO_COLOR=1: the monochrome palette
    rm -f "$work"/*.KLD
    start
    # The first loan: the duration in years, principal 10000, APR 12, 1 year.
    e2e_keys M-g
    e2e_wait_for "Duration in years or payments"
    e2e_text d
    e2e_wait_for "now 1 year"
    e2e_enter_field p 10000
    e2e_enter_field r 12
    e2e_wait_row 15 "years:"
    e2e_keys C-y
    e2e_text 1
    e2e_keys Enter
    e2e_wait_row 17 "Payment: \$888.49"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: payment 888.49 for 10000 at 12 % over 1 year"

    # A longer loan's table with the mouse: the Table title, its first entry, the wheel, the
    # scroll bar's arrow, the close key.
    e2e_enter_field d 3
    e2e_wait_row 15 "years:    3"
    e2e_click 15 3
    e2e_wait_for "Yearly totals"
    e2e_click 16 5
    e2e_wait_row 2 "Amortization schedule"
    e2e_text $'\e[<65;40;10M'
    e2e_text $'\e[<65;40;10M'
    e2e_wait_row 4 "     3 "
    e2e_click 80 4
    e2e_wait_row 4 "     2 "
    e2e_click 3 24
    e2e_wait_for "Loan Company:"
    e2e_enter_field d 1
    e2e_wait_row 17 "Payment: \$888.49"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: the table with clicks and the wheel"

    compute 4 "Annual % Rate"
    e2e_enter_field t 900.00
    e2e_wait_row 14 "Annual percentage rate (%): 14.453"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: rate 14.453 for a payment of 900.00"

    compute 3 "Duration"
    e2e_enter_field r 12
    e2e_enter_field t 500.00
    e2e_wait_row 15 "payments: 23"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: 23 payments of 500.00"

    compute 5 "Deferred Principal"
    e2e_enter_field d 12
    e2e_enter_field t 494.24
    e2e_enter_field p 10000
    e2e_wait_row 13 "Deferred principal: \$5000.04"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: deferred principal 5000.04 for a payment of 494.24"

    compute 6 "Balance"
    e2e_enter_field e 0
    e2e_enter_field n 6
    e2e_wait_row 15 "Number of payments already made:"
    e2e_wait_row 17 "5149.22"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: balance 5149.22 after payment 6"

    # The amortization table and its totals; its first row carries the first payment's date as
    # the form shows it (one period after the day the program was started on).
    first=$(e2e_row 18 | grep -o '[0-9][0-9]/[0-9][0-9]/[0-9]\{4\}' | head -1)
    [ -n "$first" ] || e2e_fail "no first payment date on line 18: $(e2e_row 18)"
    e2e_keys M-l
    e2e_wait_for "Amortization schedule"
    e2e_text a
    e2e_wait_row 4 "$first"
    e2e_wait_row 4 "888.49"
    e2e_keys End
    e2e_wait_for " Totals "
    e2e_text y
    e2e_wait_row 2 "Yearly totals"
    e2e_keys Escape
    e2e_wait_for "Loan Company:"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: amortization table, its end and the yearly totals"

    # The comparison table.
    e2e_keys M-a
    e2e_wait_for "Payment by principal and APR..."
    e2e_text t
    e2e_wait_for "Your loan: principal 10,000.00"
    e2e_keys Escape
    e2e_wait_for "Loan Company:"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: comparison table"

    # Saving under a name; the program ends and starts again, and the loan comes back with F3.
    e2e_keys F2
    e2e_wait_for "Save loan"
    e2e_keys C-y
    e2e_text STORY
    e2e_keys Enter
    e2e_wait_for "Loan saved in"
    [ -f "$work/STORY.KLD" ] || e2e_fail "STORY.KLD was not written"
    leave
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: saved as STORY.KLD, left with Escape, Exit and Yes, terminal restored"

    start
    e2e_keys F3
    e2e_wait_for "Load loan"
    e2e_keys C-y
    e2e_text STORY.KLD
    e2e_keys Enter
    e2e_wait_for "Loan loaded from"
    e2e_wait_row 11 "Loan principal: \$10000"
    e2e_wait_row 17 "888.49"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: loaded back with F3 by name"

    e2e_enter_field p 5000
    e2e_wait_row 17 "444.24"
    e2e_keys F3
    e2e_wait_for "Discard them?"   # the principal typed since the load is not saved
    e2e_text y
    e2e_wait_for "Load loan"
    e2e_keys C-y
    e2e_keys Enter
    e2e_wait_for "STORY.KLD"
    e2e_text S
    e2e_keys Enter
    e2e_wait_for "Loan loaded from"
    e2e_wait_row 17 "888.49"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: loaded back through the file list"

    # A rate of 120 is refused and the field is edited again.
    e2e_keys M-r
    e2e_wait_cursor_row 14
    e2e_keys C-y
    e2e_text 120
    e2e_keys Enter
    e2e_wait_for "must be from 0 to 99.999"
    e2e_keys C-y
    e2e_text 12
    e2e_keys Enter
    e2e_wait_gone "must be from 0 to 99.999"
    e2e_wait_row 14 "Annual percentage rate (%): 12"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: a rate of 120 is refused and entered again"

    # No rate makes 12 payments of 833.32 repay 10000: NO SOLUTION and the F4 hint.
    compute 4 "Annual % Rate"
    e2e_enter_field t 833.32
    e2e_wait_row 14 "NO SOLUTION"
    e2e_wait_row 23 "F4=\"NO SOLUTION\" Hint"
    e2e_keys F4
    e2e_wait_row 25 "CALC ERROR"
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: an impossible rate shows NO SOLUTION and its F4 hint"

    leave
    e2e_pass "$TERM_UNDER_TEST $LANG_UNDER_TEST $COLOUR_UNDER_TEST: left with Escape, Exit and Yes"
}

for term in tmux-256color xterm-256color xterm screen linux; do
    stories "$term" C.UTF-8
done
stories tmux-256color C
stories xterm-256color C.UTF-8 NO_COLOR=1

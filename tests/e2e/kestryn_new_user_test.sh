#!/usr/bin/env bash
# What a new user runs into, with the real kestryn in tmux at 80 x 25: a double click that a list
# or a menu has used, typing over a value, the balance against the table, the currency symbol.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init

# The program in a directory of its own, which is also the whole PATH: no init file is found.
# Alt+letter, then a value typed into the emptied field and Enter.
enter_field() {
    e2e_keys "M-$1"
    e2e_wait_for "$3"
    e2e_keys C-y
    e2e_text "$2"
    e2e_keys Enter
}
# A double click as a hand makes it: press and release 100 ms apart (the gesture's own timing).
double_click() {
    e2e_press "$1" "$2"; sleep 0.1
    e2e_release "$1" "$2"; sleep 0.1
    e2e_press "$1" "$2"; sleep 0.1
    e2e_release "$1" "$2"
}
# A click on F1=HELP opens the help of the field that has the cursor; its title names the field.
# The click comes after the ones before it, so it also shows where they left the cursor.
help_title_is() {
    e2e_click 3 1
    e2e_wait_row 9 "$1"
    e2e_keys Escape
    e2e_wait_gone "$1"
}

# Two loans in a folder, listed by the load box's wildcard.
mkdir -p "$work/sub"
e2e_kestryn_start tmux-256color
enter_field p 12345 "Enter the loan principal"
for name in sub/a sub/b; do e2e_save_loan "$name"; done

# A double click on the marked file loads it; its second click does not open the Borrower field
# on the same row of the form beneath.
e2e_keys M-f
e2e_wait_for "Enter the date of first payment"
e2e_keys F3
e2e_wait_for "Load loan"
e2e_keys C-y
e2e_text 'sub/*.KLD'
e2e_keys Enter
e2e_wait_row 7 "a.KLD"
double_click 20 7
e2e_wait_for "Loan loaded from sub/a.KLD"
help_title_is "Payment / date of first payment"
e2e_pass "a double click in the file list loads the file and stays in the list"

# A double click on a menu item runs it once and leaves the field beneath alone.
e2e_keys M-g
e2e_wait_for "Duration in years or payments"
double_click 40 6
e2e_wait_for "1 payment is now 1 year"
help_title_is "Payment / date of first payment"
e2e_pass "a double click on a menu item runs it and stays in the menu"

# Typing over a value: the prompt says how to clear the field; overwrite stays the default, so
# 25000 typed over 250000 leaves 250000. Settings > "Typing replaces the value" makes the
# first key typed clear the field.
enter_field p 250000 "Enter the loan principal"
e2e_keys M-p
e2e_wait_row 25 "Ctrl+Y clears the field."
e2e_text 25000
e2e_keys Enter
e2e_wait_row 11 "Loan principal: \$250000 "
e2e_keys M-g
e2e_wait_for "Typing replaces the value: off"
e2e_text t
e2e_wait_for "Typing now replaces the whole value of a field."
e2e_keys M-p
e2e_wait_for "Enter the loan principal"
e2e_text 25000
e2e_keys Enter
e2e_wait_row 11 "Loan principal: \$25000 "
e2e_pass "typing over a value: the Ctrl+Y hint, and the setting that replaces the whole value"

# The currency symbol stands right before the amounts, and its dialog says so.
e2e_keys M-g
e2e_wait_for "Currency symbol..."
e2e_text s
e2e_wait_for "right before each amount: \$ shows \$100, EU shows EU100."
e2e_text EU
e2e_keys Enter
e2e_wait_row 11 "Loan principal:EU25000"
e2e_pass "the currency dialog says the symbol stands right before each amount"

# The balance after payment 6 of 10000 at 12 % over 12 payments: 5149.22 on the form, 5,149.20 in
# the table's running balance; the table shows the form's figure on a line under payment 6.
e2e_keys M-g
e2e_wait_for "Typing replaces the value: on"
e2e_text t
e2e_wait_for "Typing now changes the value at the cursor"
e2e_keys M-p
e2e_wait_for "Enter the loan principal"
e2e_keys C-y
e2e_text 10000
e2e_keys Enter
e2e_keys M-r
e2e_wait_for "Enter the annual percentage rate"
e2e_keys C-y
e2e_text 12
e2e_keys Enter
e2e_keys M-d   # in years since the menu's double click above: 1 year of 12 payments
e2e_wait_for "Enter the duration"
e2e_keys C-y
e2e_text 1
e2e_keys Enter
e2e_wait_row 17 "888.49"
e2e_keys M-g
e2e_wait_for "Computed field..."
e2e_text c
e2e_wait_for " Computed field "
e2e_text 6
e2e_wait_row 5 "Computed Field: Balance"
enter_field n 6 "Enter the number of payments made"
e2e_wait_row 17 "5149.22"
e2e_keys M-l
e2e_wait_for "Amortization schedule"
e2e_text a
e2e_wait_row 9 "5,149.20"
e2e_wait_row 10 "Balance after payment 6 on the form (payments still to come):       5,149.22"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_keys M-n
e2e_keys F1
e2e_wait_for "may differ by a few cents."
e2e_keys F1
e2e_wait_for "the table shows this figure on a line under that payment."
e2e_keys Escape
e2e_wait_gone "Balance after a payment"
e2e_pass "the balance on the form and in the table, each explained where it shows"

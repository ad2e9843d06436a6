#!/usr/bin/env bash
# What a new user runs into, with the real kestryn in tmux at 80 x 25: a double click that a list
# or a menu has used, typing over a value, the balance against the table, the currency symbol.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
program="$KESTRYN_BUILD_DIR/kestryn"
[ -x "$program" ] && [ -f "$KESTRYN_BUILD_DIR/KESTRYN.OVR" ] || { echo "SKIP: build kestryn and KESTRYN.OVR first"; exit 0; }

# The program in a directory of its own, which is also the whole PATH: no init file is found.
start() {
    e2e_start 80 25 tmux-256color env PATH="$work" LANG=C.UTF-8 "$program"
    e2e_wait_for "Loan Company:"
}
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
start
enter_field p 12345 "Enter the loan principal"
for name in sub/a sub/b; do
    e2e_keys F2
    e2e_wait_for "Save loan"
    e2e_keys C-y
    e2e_text "$name"
    e2e_keys Enter
    e2e_wait_for "Loan saved in $name.KLD"
done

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

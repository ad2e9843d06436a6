#!/usr/bin/env bash
# The real kestryn in tmux: payments due at the start of each period and a compounding frequency
# of its own, chosen in Settings; the form's payment follows, the schedule's summary says so, and
# the settings are saved with the loan, loaded back, and read by kestryn-calc alike.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init
calc="$KESTRYN_BUILD_DIR/kestryn-calc"

# Settings, an entry by its letter, the list's title, a choice by its digit.
choose() {
    e2e_keys M-g
    e2e_wait_for "Odd first period..."
    e2e_text "$1"
    e2e_wait_for "$2"
    e2e_text "$3"
    e2e_wait_gone "$2"
}

e2e_kestryn_start
e2e_enter_field p 10000
e2e_enter_field r 12
e2e_enter_field d 12
e2e_wait_row 17 "Payment: \$888.49"

choose p " Payments due " 2
e2e_wait_row 25 "Payments are now due at the start of each period."
e2e_wait_row 17 "Payment: \$879.69"
e2e_keys M-l
e2e_wait_for "Amortization schedule"
e2e_text a
e2e_wait_row 4 "879.69           0.00         879.69"
e2e_keys End
e2e_wait_for " Payments due at the start of each period."
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "payments in advance: 879.69, the first without interest, said under the totals"

# Half-yearly compounding: the program and kestryn-calc give the same payment.
expected=$("$calc" --solve payment --principal 10000 --apr 12 --payments 12 --due start --compounding 2 |
    sed -n 's/^Payment: *//p')
[ -n "$expected" ] || e2e_fail "kestryn-calc gave no payment"
choose r " Interest compounds " 3
e2e_wait_row 25 "Interest now compounds half-yearly."
e2e_wait_row 17 "Payment: $expected"
e2e_pass "compounded half-yearly: $expected, as kestryn-calc computes it"

e2e_save_loan CONV
size=$(stat -c %s "$work/CONV.KLD")
[ "$size" -gt 355 ] || e2e_fail "CONV.KLD has $size bytes: no extension block"
e2e_leave_kestryn
e2e_kestryn_start
e2e_load_loan CONV.KLD
e2e_keys M-l
e2e_wait_for "Amortization schedule"
e2e_text a
e2e_keys End
e2e_wait_for " Payments due at the start of each period; interest compounded half-yearly."
e2e_keys Escape
e2e_wait_for "Loan Company:"
loaded=$("$calc" --solve payment --json --load "$work/CONV.KLD")
case "$loaded" in *'"Due":"start"'*'"CompoundingPerYear":2'*) ;; *) e2e_fail "kestryn-calc read $loaded" ;; esac
e2e_pass "saved in CONV.KLD ($size bytes), loaded back by kestryn and by kestryn-calc"
e2e_leave_kestryn

#!/usr/bin/env bash
# The real kestryn in tmux: Table > Disclosure of a loan with an odd first period (made on
# 03/05/2031, first payment on 04/23/2031, the odd days' interest paid with it), its figures the
# ones kestryn-calc --disclosure gives for the same loan; the loan date changed on the page; then
# the disclosure of a loan with costs, whose note rate is outside the US tolerance, and of one with
# costs and points.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init
calc="$KESTRYN_BUILD_DIR/kestryn-calc"

# The member of kestryn-calc's JSON answer.
member() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p"; }

e2e_kestryn_start
e2e_enter_field p 10000
e2e_enter_field r 12
e2e_enter_field d 12
e2e_wait_row 17 "Payment: \$888.49"
# The first payment date on the form, then Settings > Loan date (a date far from today's), then
# Settings > Odd first period: its interest with the first payment.
e2e_keys M-f
e2e_keys C-y
e2e_text 04/23/2031
e2e_keys Enter
e2e_wait_for "04/23/2031"
e2e_keys M-g
e2e_wait_for "Loan date..."
e2e_text l
e2e_wait_for "Loan date:"
e2e_keys C-y
e2e_text 03/05/2031
e2e_keys Enter
e2e_wait_for "The loan date is now 03/05/2031"
e2e_keys M-g
e2e_wait_for "Odd first period..."
e2e_text o
e2e_wait_for " Odd first period "
e2e_text 2
e2e_wait_gone " Odd first period "

answer=$("$calc" --solve payment --principal 10000 --apr 12 --payments 12 --loan-date 2031-03-05 \
    --first-payment 2031-04-23 --odd-period add --disclosure --json)
apr=$(printf '%s' "$answer" | member AprUs)
charge=$(printf '%s' "$answer" | member FinanceCharge)
[ -n "$apr" ] && [ -n "$charge" ] || e2e_fail "kestryn-calc gave no disclosure: $answer"
apr2=$(printf '%.2f' "$apr")

e2e_keys M-l
e2e_wait_for "Disclosure..."
e2e_text d
e2e_wait_row 2 "Disclosure"
e2e_wait_for "Loan date                 03/05/2031   (L changes it)"
e2e_wait_for "Finance charge            $charge"
e2e_wait_for "APR (US, Regulation Z)    $apr2 %   ($apr, actuarial method)"
e2e_wait_for "   1 payment of 947.67 on 04/23/2031,"
e2e_wait_for "   10 payments of 888.49 monthly from 05/23/2031,"
e2e_wait_for "Why: The first period is not a regular one: the APR counts its odd days."
e2e_pass "odd first period: the first payment 947.67, APR $apr2 % and finance charge $charge as kestryn-calc gives them"

# L: the loan date one month before the first payment makes the first period a regular one.
e2e_text l
e2e_wait_for "Loan date:"
e2e_keys C-y
e2e_text 03/23/2031
e2e_keys Enter
e2e_wait_for "Loan date                 03/23/2031   (L changes it)"
e2e_wait_for "   11 payments of 888.49 monthly from 04/23/2031,"
e2e_wait_gone "not a regular one"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "the loan date changed on the page: a regular first period, the form keeps the new date"

# Costs of 300 financed: the amount financed is the principal, the finance charge counts them.
e2e_enter_field c 300
e2e_wait_row 17 "Payment: \$915.14"
e2e_keys M-l
e2e_wait_for "Disclosure..."
e2e_text d
e2e_wait_row 2 "Disclosure"
e2e_wait_for "Amount financed           10,000.00"
e2e_wait_for "is outside the US tolerance of 1/8 point"
e2e_wait_for "Why: Costs and points are finance charges"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "costs: the amount financed is the principal received, the note rate outside the tolerance"

# Points of 1 % beside the costs: both are finance charges, and the page's figures are those
# kestryn-calc gives for the same loan.
answer=$("$calc" --solve payment --principal 10000 --costs 300 --points 1 --apr 12 --payments 12 \
    --loan-date 2031-03-23 --first-payment 2031-04-23 --odd-period add --disclosure --json)
apr=$(printf '%s' "$answer" | member AprUs)
charge=$(printf '%s' "$answer" | member FinanceCharge)
payment=$(printf '%s' "$answer" | member Payment)
[ -n "$apr" ] && [ -n "$charge" ] && [ -n "$payment" ] || e2e_fail "kestryn-calc gave no disclosure: $answer"
e2e_enter_field o 1
e2e_wait_row 17 "Payment: \$$payment"
e2e_keys M-l
e2e_wait_for "Disclosure..."
e2e_text d
e2e_wait_row 2 "Disclosure"
e2e_wait_for "Amount financed           10,000.00"
e2e_wait_for "Finance charge            $(printf '%.2f' "$charge" | sed 's/\([0-9]\)\([0-9]\{3\}\.\)/\1,\2/')"
e2e_wait_for "APR (US, Regulation Z)    $(printf '%.2f' "$apr") %   ($apr, actuarial method)"
e2e_wait_for "   11 payments of $payment monthly from 04/23/2031,"
e2e_wait_for "Why: Costs and points are finance charges"
e2e_keys Escape
e2e_wait_for "Loan Company:"
e2e_pass "costs and points: payment $payment, finance charge $charge and APR $apr as kestryn-calc gives them"
e2e_leave_kestryn

#!/usr/bin/env bash
# Keyboard stories with the real kestryn in tmux, under LANG=C: the system menu's title in ASCII,
# keys typed behind the "window too small" notice, and pastes into a field and a pick list.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init

cursor_is() { [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_x} #{cursor_y}')" = "$1" ]; }
# Bounded poll until the cursor stands at the 0-based cell "X Y".
wait_cursor() { e2e_poll "$E2E_TIMEOUT" cursor_is "$1" || e2e_fail "the cursor is not at $1"; }
# Pastes TEXT as a terminal does: bracketed when the program asked for it.
paste() {
    e2e_tmux set-buffer -b story -- "$1"
    e2e_tmux paste-buffer -p -d -b story -t "$E2E_SESSION"
}
# The bell sounded in the window: the program has read the keys that it dropped with a beep.
rang() { [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{window_bell_flag}')" = 1 ]; }
principal_cursor="19 10"   # the first cell of the principal's field, row 11

# A directory of its own, which is also the whole PATH: no init file is found.
e2e_start 80 25 tmux-256color env PATH="$work" LANG=C "$program"
e2e_wait_for "Loan Company:"
e2e_row 3 | grep -q '^ =   File ' || e2e_fail "LANG=C: the system menu's title is not ="
e2e_pass "LANG=C: the system menu's title reads ="

e2e_keys M-p
wait_cursor "$principal_cursor"
e2e_keys C-y
e2e_text 12345.67
e2e_keys Enter
e2e_wait_row 11 "Loan principal: \$12345.67"
# Keys typed while the notice hides the form are dropped; the field is as it was.
e2e_keys M-p
wait_cursor "$principal_cursor"
e2e_resize 60 20
e2e_wait_for "at least 80 x 25 characters."
rang && e2e_fail "a bell before any key was dropped"
e2e_text $'777\r'
e2e_poll "$E2E_TIMEOUT" rang || e2e_fail "no bell for the keys typed behind the notice"
e2e_resize 80 25
e2e_wait_row 11 "Loan principal:"
cursor_is "$principal_cursor" || e2e_fail "the field was left behind the notice"
e2e_keys Enter
e2e_wait_row 11 "Loan principal: \$12345.67"
e2e_pass "keys behind the too-small notice change nothing"

# A paste goes into the field as text: its tab and line breaks neither move nor accept.
e2e_keys M-p
wait_cursor "$principal_cursor"
e2e_keys C-y
paste $'25\t0\n00\r'
e2e_wait_row 11 "Loan principal: \$25000 "
cursor_is "24 10" || e2e_fail "the paste moved the cursor out of the field"
e2e_keys Enter
e2e_wait_row 11 "Total amount financed: \$25000.00"
# A paste into the schedule's pick list chooses nothing; a typed letter still does.
e2e_keys M-s
e2e_wait_for "Semimonthly"
paste XYZ
e2e_keys Enter
e2e_wait_gone "Semimonthly"
e2e_row 9 | grep -qF "per year): Monthly" || e2e_fail "the paste chose a schedule"
e2e_keys M-s
e2e_wait_for "Semimonthly"
e2e_text y
e2e_keys Enter
e2e_wait_row 9 "per year): Yearly"
e2e_pass "a paste is text for the field and no choice in a pick list"

e2e_leave_kestryn
e2e_wait_modes "0 0"
e2e_pass "the way out"

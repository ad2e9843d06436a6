#!/usr/bin/env bash
# The input library in tmux: typing into a real-number and a text field, the insert/overwrite and
# ^Q indicators on the status row, a click that moves to another field, an Alt hot key, and the
# Yes/No prompt answered by a click and by a key; the terminal is restored at the end.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init
CHECK="$KESTRYN_BUILD_DIR/iolib_check"
[ -x "$CHECK" ] || { echo "FAIL: $CHECK is not built" >&2; exit 1; }
ESC=$'\e'

status_row_shows() { [[ "$(e2e_screen_e | sed -n 1p)" == *"$1"* ]]; }
status_row_has() {   # text that must appear in the coloured status row (SGR as tmux reports it)
    e2e_poll "$E2E_TIMEOUT" status_row_shows "$1" || e2e_fail "status row lacks $(printf %q "$1")"
}

run_flow() {   # TERM
    e2e_start 80 25 "$1" "$CHECK"
    e2e_wait_for "Real:"
    e2e_wait_row 1 "F1=HELP     F10=Menu            INSERT/OVERWRITE    ESC=QUIT"
    status_row_has "${ESC}[46mOVERWRITE"

    # the real-number field: "0." in front of a typed point, decimals counted, Tab moves on
    e2e_tmux send-keys -t "$E2E_SESSION" -l -- "-.5"   # a text starting with "-" is no flag
    e2e_keys Tab
    e2e_wait_row 20 "Real: -0.5 dec 1 exit 10"
    e2e_keys BTab
    e2e_keys C-y
    e2e_text "12.50"
    e2e_keys Tab
    e2e_wait_row 20 "Real: 12.50 dec 2 exit 10"

    # the text field: Insert lights INSERT at once; ^Q shows its indicator until the second key
    e2e_keys IC
    status_row_has "${ESC}[46mINSERT"
    e2e_keys C-q
    e2e_wait_row 1 "F1=HELP ^Q  F10=Menu"
    e2e_keys Enter
    e2e_wait_row 1 "F1=HELP     F10=Menu"
    e2e_text "hello"
    e2e_keys Home
    e2e_text ">"
    e2e_wait_row 7 " Text:   >hello"

    # a click on the real field ends the text with 24 and puts the cursor on the clicked cell
    e2e_click 12 5
    e2e_wait_row 21 "Text: [>hello] exit 24"
    e2e_text "9"
    e2e_keys Enter
    e2e_wait_row 20 "Real: 129.50 dec 2 exit 8"

    # an Alt hot key ends the text field with exit 8 and the key
    e2e_keys M-s
    e2e_wait_row 22 "Last: exit 8 hot S"

    # help from the ^Q prefix, closed with Esc; the prefix then still waits
    e2e_keys C-q F1
    e2e_wait_for "Help topic 13"
    e2e_keys Escape
    e2e_wait_gone "Help topic 13"
    e2e_keys y
    e2e_wait_row 1 "F1=HELP     F10=Menu"

    # Esc asks; a click on No answers N, the form goes on; Y on the next prompt ends the check
    e2e_keys Escape
    e2e_wait_for "Quit the check?"
    e2e_wait_for "Yes"
    e2e_click 43 15
    e2e_wait_row 23 "YesNo: N exit 8"
    e2e_wait_gone "Quit the check?"
    e2e_keys Escape
    e2e_wait_for "Quit the check?"
    e2e_keys y
    [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status is not 0 under $1"
    e2e_wait_for "iolib check done"
    e2e_wait_modes "0 0"
    e2e_pass "iolib flow under $1"
}

for term in xterm-256color tmux-256color; do run_flow "$term"; done

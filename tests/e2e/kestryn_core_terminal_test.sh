#!/usr/bin/env bash
# kestryn in tmux: the first screen under several terminal types and without a UTF-8 locale, a
# window made too small and large again, SIGTERM, and the terminal going away (end of input), each
# leaving the terminal as it was.
set -u
source "$(dirname "$0")/kestryn_core_setup.sh"

start() {   # TERM [LANG] [COLS ROWS]
    e2e_start "${3:-80}" "${4:-25}" "$1" bash -c "cd '$WORK' && PATH=/nonexistent LANG='${2:-C.UTF-8}' LC_ALL='${2:-C.UTF-8}' exec ./kestryn"
}

for term in xterm-256color xterm tmux-256color screen linux; do
    start "$term"
    e2e_wait_for "Overlay manager initialized to disk!"
    e2e_wait_row 2 "KESTRYN Ver 2.1"
    e2e_wait_row 17 "Payment: \$0"
    # The Linux console has no alternate screen.
    if [ "$term" = linux ]; then e2e_wait_modes "0 1"; else e2e_wait_modes "1 1"; fi
    e2e_signal TERM
    status=$(e2e_wait_exit)
    [ "$status" = 143 ] || e2e_fail "SIGTERM under $term ended with $status"
    e2e_wait_modes "0 0"
    e2e_pass "start-up and SIGTERM under $term"
done

start xterm-256color C
e2e_wait_for "Overlay manager initialized to disk!"
e2e_wait_row 6 "Loan Company:"
e2e_signal TERM
e2e_wait_exit >/dev/null
e2e_pass "start-up under LANG=C"

start xterm-256color C.UTF-8 60 20
e2e_wait_for "KESTRYN needs a window of"
e2e_resize 80 25
e2e_wait_for "Overlay manager initialized to disk!"
e2e_wait_row 6 "Loan Company:"
e2e_resize 100 30
e2e_wait_row 6 "Loan Company:"
e2e_resize 79 25
e2e_wait_for "at least 80 x 25 characters."
e2e_resize 80 25
e2e_wait_row 24 "╚═══"
e2e_signal TERM
e2e_wait_exit >/dev/null
e2e_pass "resize"

# The terminal goes away while SIGHUP is ignored: the program leaves through its normal exit.
e2e_start 80 25 xterm-256color bash -c "trap '' HUP; cd '$WORK' && PATH=/nonexistent ./kestryn >'$WORK/out'; echo \$? >'$WORK/rc'"
e2e_wait_for "Overlay manager initialized to disk!"
pid=$(e2e_pid)
e2e_tmux kill-session -t "$E2E_SESSION"
e2e_poll "$E2E_TIMEOUT" test -s "$WORK/rc" || { kill -9 "$pid" 2>/dev/null; echo "FAIL: kestryn did not end after the terminal went away" >&2; exit 1; }
[ "$(cat "$WORK/rc")" = 0 ] || { echo "FAIL: exit status $(cat "$WORK/rc") after end of input" >&2; exit 1; }
grep -qx "        KESTRYN Ver 2.10" "$WORK/out" || { echo "FAIL: no sign-off line after end of input" >&2; exit 1; }
e2e_pass "end of input"

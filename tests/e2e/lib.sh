# Helpers for the tmux end-to-end tests (*_test.sh). Source this file, then call e2e_init.
#
#   e2e_init                          private tmux server for the whole script, cleaned up on exit
#                                     (trap)
#   e2e_start COLS ROWS TERM CMD...   detached session running CMD with TERM set, no status
#                                     line; when CMD ends the pane shows "[exit N]" below its
#                                     output and stays, so its screen and status can be read
#   e2e_keys KEY...                   tmux send-keys (key names: Enter Escape F1 M-f C-z ...)
#   e2e_text TEXT                     send TEXT literally (send-keys -l); raw escape sequences too
#   e2e_click COL ROW [BUTTON]        left (0), middle (1) or right (2) click as SGR reports
#   e2e_press COL ROW [BUTTON] / e2e_release COL ROW [BUTTON]
#   e2e_screen / e2e_screen_e         the pane's text (capture-pane -p) / with colours (-e)
#   e2e_row N                         line N (1-based) of the pane's text
#   e2e_wait_for TEXT [SECONDS]       bounded poll until TEXT is on the screen; fails showing it
#   e2e_wait_gone TEXT [SECONDS]      bounded poll until TEXT is no longer on the screen
#   e2e_wait_row N TEXT [SECONDS]     bounded poll until line N contains TEXT
#   e2e_wait_row_is N TEXT [SECONDS]  bounded poll until line N is TEXT (trailing blanks ignored)
#   e2e_wait_cursor_row N [SECONDS]   bounded poll until the cursor is on line N
#   e2e_modes                         "alternate_on mouse_any_flag", e.g. "1 1" while running
#   e2e_wait_modes "A M" [SECONDS]    bounded poll until the modes read so
#   e2e_pid                           process id of the running CMD
#   e2e_signal SIG                    sends SIG to the pane's command
#   e2e_resize COLS ROWS              resizes the window
#   e2e_wait_exit [SECONDS]           waits until CMD ended; prints its exit status (128+N after
#                                     signal N)
#   e2e_fail MESSAGE                  prints MESSAGE and the screen, exits 1
#   e2e_pass NAME                     prints "ok NAME"
# For kestryn itself:
#   e2e_kestryn_init                  e2e_init, then $work (a fresh directory, removed on exit)
#                                     as the current one and $program (kestryn); skips the
#                                     script when kestryn and KESTRYN.OVR are not built
#   e2e_kestryn_start [TERM]          kestryn at 80 x 25 in $work (PATH=$work, LANG=C.UTF-8,
#                                     TERM default xterm-256color), once its form is up
#   e2e_enter_field LETTER VALUE      Alt+LETTER, the field emptied, VALUE typed and Enter
#   e2e_leave_kestryn                 Escape, Exit KESTRYN, Yes; the program ends with status 0
#   e2e_save_loan NAME                F2, the name box emptied, NAME typed and Enter, until
#                                     "Loan saved in NAME.KLD" shows
#   e2e_load_loan FILE                F3, the same with FILE, until "Loan loaded from FILE" shows
# KESTRYN_BUILD_DIR names the build folder (default: build beside the sources).

E2E_TIMEOUT=${E2E_TIMEOUT:-30}
E2E_SOCKET=""
E2E_SESSION=kestryn

e2e_init() {
    E2E_SOCKET="kestryn-e2e-$$-$RANDOM"
    E2E_CONF=$(mktemp)
    # exit-empty off: the server outlives its last session, so that killing one session and
    # starting the next never races with the server shutting down.
    printf 'set -g exit-empty off\nset -g default-shell /bin/sh\nset -g remain-on-exit on\nset -g status off\nset -g escape-time 0\nset -g history-limit 100\n' >"$E2E_CONF"
    : "${KESTRYN_BUILD_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}"
    export KESTRYN_BUILD_DIR
    trap e2e_cleanup EXIT
    e2e_tmux -f "$E2E_CONF" start-server
    e2e_watch_script
}

# The server and what runs in it end with this script even when the script is killed (a test
# timeout sends SIGKILL, and no trap runs): a job of the server's own, which the killer of the
# script's process tree does not reach, ends the server once the script is gone.
e2e_watch_script() {
    e2e_tmux run-shell -b "while kill -0 $$ 2>/dev/null; do sleep 1; done; rm -f $E2E_CONF; tmux -L $E2E_SOCKET kill-server"
}

e2e_cleanup() {
    [ -n "$E2E_SOCKET" ] && tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
    [ -n "${E2E_CONF:-}" ] && rm -f "$E2E_CONF"
    return 0
}

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_start() {
    local cols=$1 rows=$2 term=$3
    shift 3
    local cmd
    printf -v cmd '%q ' "$@"
    # The new session comes up before the old one goes, so that the server (which ends with its
    # last session) is never caught ending by the next command.
    e2e_tmux -f "$E2E_CONF" new-session -d -s "next-$E2E_SESSION" -x "$cols" -y "$rows" \
        "env TERM=$term $cmd; s=\$?; printf '\\n[exit %s]\\n' \$s; exec sleep 86400"
    e2e_tmux kill-session -t "=$E2E_SESSION" 2>/dev/null
    e2e_tmux rename-session -t "=next-$E2E_SESSION" "$E2E_SESSION"
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# tmux takes an argument ending in ";" as the end of a command: such a text is sent escaped.
e2e_text() {
    local t=$1
    [[ "$t" == *";" ]] && t="${t%;}\\;"
    e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$t"
}
e2e_press() { e2e_text $'\e'"[<${3:-0};$1;$2M"; }
e2e_release() { e2e_text $'\e'"[<${3:-0};$1;$2m"; }
e2e_click() { e2e_text $'\e'"[<${3:-0};$1;$2M"$'\e'"[<${3:-0};$1;$2m"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_screen_e() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_modes() { e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on} #{mouse_any_flag}'; }
e2e_pid() { pgrep -P "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')" | head -1; }
e2e_signal() { kill -s "$1" "$(e2e_pid)"; }
e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

e2e_fail() {
    echo "FAIL: $1" >&2
    echo "--- screen:" >&2
    e2e_screen >&2 2>/dev/null
    echo "--- modes: $(e2e_modes 2>/dev/null)" >&2
    exit 1
}

e2e_pass() { echo "ok $1"; }

# Microseconds on the wall clock.
e2e_now_us() { echo "${EPOCHREALTIME/./}"; }

# Polls (every 50 ms, for at most SECONDS of wall time) until the command "$@" succeeds. The
# bound is a deadline, not a count of tries: on a loaded machine one try (a tmux command) can
# take far longer than the pause between tries.
e2e_poll() {
    local deadline=$(($(e2e_now_us) + $1 * 1000000))
    shift
    while :; do
        "$@" && return 0
        [ "$(e2e_now_us)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

e2e_has_text() { e2e_screen | grep -qF -- "$1"; }
e2e_lacks_text() { ! e2e_screen | grep -qF -- "$1"; }
e2e_row_has() { e2e_row "$1" | grep -qF -- "$2"; }
e2e_row_is() { [ "$(e2e_row "$1" | sed 's/ *$//')" = "$2" ]; }
e2e_modes_are() { [ "$(e2e_modes)" = "$1" ]; }
e2e_cursor_row_is() { [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_y}')" = "$(($1 - 1))" ]; }

e2e_wait_for() { e2e_poll "${2:-$E2E_TIMEOUT}" e2e_has_text "$1" || e2e_fail "timed out waiting for \"$1\""; }
e2e_wait_gone() { e2e_poll "${2:-$E2E_TIMEOUT}" e2e_lacks_text "$1" || e2e_fail "timed out waiting for \"$1\" to go"; }
e2e_wait_row() { e2e_poll "${3:-$E2E_TIMEOUT}" e2e_row_has "$1" "$2" || e2e_fail "timed out waiting for \"$2\" on line $1"; }
e2e_wait_row_is() { e2e_poll "${3:-$E2E_TIMEOUT}" e2e_row_is "$1" "$2" || e2e_fail "timed out waiting for line $1 to be \"$2\""; }
e2e_wait_cursor_row() { e2e_poll "${2:-$E2E_TIMEOUT}" e2e_cursor_row_is "$1" || e2e_fail "the cursor did not reach line $1"; }
e2e_wait_modes() { e2e_poll "${2:-$E2E_TIMEOUT}" e2e_modes_are "$1" || e2e_fail "modes are \"$(e2e_modes)\", not \"$1\""; }

e2e_wait_exit() {
    e2e_poll "${1:-$E2E_TIMEOUT}" e2e_has_text "[exit " || e2e_fail "the program did not end"
    e2e_screen | sed -n 's/^\[exit \([0-9]*\)\]$/\1/p' | tail -1
}

e2e_kestryn_init() {
    e2e_init
    work=$(mktemp -d)
    trap 'e2e_cleanup; rm -rf "$work"' EXIT
    cd "$work" || exit 1
    program="$KESTRYN_BUILD_DIR/kestryn"
    [ -x "$program" ] && [ -f "$KESTRYN_BUILD_DIR/KESTRYN.OVR" ] || { echo "SKIP: build kestryn and KESTRYN.OVR first"; exit 0; }
}

e2e_kestryn_start() {
    e2e_start 80 25 "${1:-xterm-256color}" env PATH="$work" LANG=C.UTF-8 "$program"
    e2e_wait_for "Loan Company:"
}

# The line of the main form's field each hot key opens.
declare -A E2E_FIELD_ROW=([p]=11 [c]=12 [o]=13 [e]=13 [r]=14 [d]=15 [n]=15 [t]=17)
e2e_enter_field() {
    e2e_keys "M-$1"
    e2e_wait_cursor_row "${E2E_FIELD_ROW[$1]}"   # the field is open before it is emptied
    e2e_keys C-y
    e2e_text "$2"
    e2e_keys Enter
}

e2e_save_loan() {
    e2e_keys F2
    e2e_wait_for "Save loan"
    e2e_keys C-y
    e2e_text "$1"
    e2e_keys Enter
    e2e_wait_for "Loan saved in $1.KLD"
}

e2e_load_loan() {
    e2e_keys F3
    e2e_wait_for "Load loan"
    e2e_keys C-y
    e2e_text "$1"
    e2e_keys Enter
    e2e_wait_for "Loan loaded from $1"
}

e2e_leave_kestryn() {
    e2e_keys Escape
    e2e_wait_for "Exit KESTRYN"
    e2e_keys Enter
    e2e_wait_for "Exit KESTRYN?"
    e2e_text y
    [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status is not 0"
}

#!/usr/bin/env bash
# The terminal console in tmux: glyphs, colours, decoded keys and clicks, the too-small notice,
# and a restored terminal after every way out (normal exit, SIGTERM, SIGHUP, Ctrl+Z and fg, the
# terminal going away), under several TERM values and a non-UTF-8 locale.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init
CHECK="$KESTRYN_BUILD_DIR/console_check"
[ -x "$CHECK" ] || { echo "FAIL: $CHECK is not built" >&2; exit 1; }
ESC=$'\e'

start_check() {   # TERM [LANG]
    e2e_start 80 25 "$1" env LANG="${2:-C.UTF-8}" LC_ALL="${2:-C.UTF-8}" "$CHECK"
    e2e_wait_frame
}

e2e_wait_frame() {   # the whole first frame is in: its last row is drawn last
    e2e_wait_row 21 "Keys: "
}

expect_key() {    # tmux key name, then the text the check shows for it
    e2e_keys "$1"
    e2e_wait_row_is 19 "Key: $2"
}

quit_check() {    # ends the check with two Escapes; the terminal must be restored
    e2e_keys Escape
    e2e_wait_row_is 19 "Key: 27 shift 00"
    e2e_keys Escape
    [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status is not 0"
    e2e_wait_for "console check done"
    e2e_wait_modes "0 0"
}

# Colour rows as tmux reports them: yellow on blue (1E) and blinking black on grey (F0).
expect_colours() {   # colours: 16 or 8
    local row3
    row3=$(e2e_screen_e | sed -n 3p)
    if [ "$1" = 16 ]; then
        [[ "$row3" == *"${ESC}[93m${ESC}[44m 1E "* ]] || e2e_fail "1E is not bright yellow on blue"
    else
        [[ "$row3" == *"${ESC}[1m${ESC}[33m${ESC}[44m 1E "* ]] || e2e_fail "1E is not bold yellow on blue"
    fi
    [[ "$row3" == *"${ESC}[5m${ESC}[30m${ESC}[47m F0 "* ]] || e2e_fail "F0 is not blinking black on grey"
}

# Every TERM: glyphs, colours, a few keys and a click, modes while running and after the exit.
for term in xterm-256color xterm tmux-256color screen linux; do
    start_check "$term"
    e2e_row 6 | grep -qF "╔═════" || e2e_fail "$term: double box"
    e2e_row 14 | grep -qF "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" || e2e_fail "$term: box glyphs"
    e2e_row 15 | grep -qF "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ ⌂" || e2e_fail "$term: low glyphs"
    case $term in *256color) expect_colours 16 ;; *) expect_colours 8 ;; esac
    case $term in linux) e2e_wait_modes "0 1" ;; *) e2e_wait_modes "1 1" ;; esac
    expect_key F1 "0,59 shift 00"
    expect_key M-f "0,33 shift 08"
    e2e_click 10 5
    e2e_wait_row 20 "buttons 0 at 10,5 (72,32) shift 00 presses 1 releases 1"
    quit_check
    e2e_pass "console under TERM=$term"
done

# The key table, under one TERM (tmux sends the same bytes whatever the pane's TERM).
start_check xterm-256color
while read -r key shown; do
    case $key in
        raw:*) e2e_text "$(printf '%b' "${key#raw:}")"; e2e_wait_row_is 19 "Key: ${shown//_/ }" ;;
        *) expect_key "$key" "${shown//_/ }" ;;
    esac
done <<'KEYS'
F10 0,68_shift_00
S-F12 0,136_shift_02
C-F11 0,137_shift_04
S-F1 0,84_shift_02
BTab 0,15_shift_02
Up 0,72_shift_00
Down 0,80_shift_00
Left 0,75_shift_00
Right 0,77_shift_00
Home 0,71_shift_00
End 0,79_shift_00
PPage 0,73_shift_00
NPage 0,81_shift_00
IC 0,82_shift_00
DC 0,83_shift_00
C-Left 0,115_shift_04
C-Right 0,116_shift_04
M-1 0,120_shift_08
M-0 0,129_shift_08
M-- 0,130_shift_08
M-= 0,131_shift_08
M-! 0,120_shift_0A
M-( 0,128_shift_0A
M-_ 0,130_shift_0A
M-+ 0,131_shift_0A
raw:\e; 0,39_shift_08
raw:\e: 0,39_shift_0A
raw:\e' 0,40_shift_08
raw:\e/ 0,53_shift_08
raw:\e? 0,53_shift_0A
M-Space 32_shift_08
M-F 0,33_shift_0A
BSpace 8_shift_00
C-h 8_shift_00
Tab 9_shift_00
Enter 13_shift_00
C-a 1_shift_04
C-c 3_shift_04
C-j 10_shift_04
C-q 17_shift_04
C-s 19_shift_04
a 97_shift_00
A 65_shift_02
KEYS
expect_key Escape "27 shift 00"
expect_key b "98 shift 00"
# Mouse: a drag, the right button, a report beyond the grid (clamped), a lost release.
e2e_press 3 3
e2e_wait_row 20 "buttons 1 at 3,3 (16,16) shift 00 presses 1"
e2e_text "${ESC}[<32;7;4M"
e2e_wait_row 20 "buttons 1 at 7,4 (48,24)"
e2e_release 7 4
e2e_wait_row 20 "buttons 0 at 7,4 (48,24) shift 00 presses 1 releases 1"
e2e_click 20 9 2
e2e_wait_row 20 "presses 2 releases 2"
e2e_press 120 40
e2e_wait_row 20 "buttons 1 at 80,25 (632,192)"
expect_key c "99 shift 00"
e2e_wait_row 20 "buttons 0 at 80,25 (632,192) shift 00 presses 3 releases 3"
quit_check
e2e_pass "keys and mouse"

# Without UTF-8: line drawing where the terminal has it, ASCII elsewhere.
start_check xterm-256color C
# (capture-pane shows line-drawing cells by their letters: l q k for a box's top)
e2e_row 6 | grep -qF "lqqqqq" || e2e_fail "LANG=C: the box is not drawn with line drawing"
e2e_row 16 | grep -qF "?????" || e2e_fail "LANG=C: letters beyond ASCII are not shown as ?"
expect_key F1 "0,59 shift 00"
quit_check
e2e_pass "console under LANG=C"

# Signals: the terminal is restored and the process ends by the signal.
for sig in TERM HUP INT; do
    start_check xterm-256color
    e2e_signal "$sig"
    e2e_wait_exit >/dev/null
    e2e_wait_modes "0 0"
    e2e_pass "restored after SIG$sig"
done

# Ctrl+Z and fg from a job-control shell.
e2e_start 80 25 xterm-256color env LANG=C.UTF-8 PS1='prompt$ ' bash --norc --noprofile -i
e2e_wait_for 'prompt$'
e2e_text "$CHECK"
e2e_keys Enter
e2e_wait_frame
e2e_wait_modes "1 1"
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_wait_modes "0 0"
e2e_text fg
e2e_keys Enter
e2e_wait_frame
e2e_wait_modes "1 1"
expect_key F2 "0,60 shift 00"
e2e_keys Escape
e2e_wait_row_is 19 "Key: 27 shift 00"
e2e_keys Escape
e2e_wait_for "console check done"
e2e_wait_modes "0 0"
e2e_pass "Ctrl+Z and fg"

# A window smaller than 80 x 25 shows a notice; a key typed behind it is dropped, not kept.
e2e_start 60 20 xterm-256color env LANG=C.UTF-8 "$CHECK"
e2e_wait_for "KESTRYN needs a window of"
e2e_keys x
# the bell: the key has been read and dropped
e2e_poll "$E2E_TIMEOUT" bash -c "[ \"\$(tmux -L $E2E_SOCKET display -p -t $E2E_SESSION '#{window_bell_flag}')\" = 1 ]" ||
    e2e_fail "no bell for the key typed behind the notice"
e2e_resize 80 25
e2e_wait_frame
e2e_keys y
e2e_wait_row_is 19 "Key: 121 shift 00"
e2e_row_is 21 "Keys: 1" || e2e_fail "the key typed behind the notice was kept"
e2e_resize 70 25
e2e_wait_for "at least 80 x 25 characters."
e2e_resize 100 30
e2e_wait_frame
quit_check
e2e_pass "too small a window"

# The terminal goes away while SIGHUP is ignored: the program must notice and end by itself.
e2e_start 80 25 xterm-256color bash -c "trap '' HUP; exec env LANG=C.UTF-8 '$CHECK'"
e2e_wait_for "Palette:"
pid=$(e2e_pid)
e2e_tmux kill-session -t "$E2E_SESSION"
e2e_poll "$E2E_TIMEOUT" bash -c "! kill -0 $pid 2>/dev/null" || { kill -9 "$pid"; e2e_fail "the program did not end after the terminal went away"; }
e2e_pass "end of input"

# No terminal at all, and a terminal type that cannot show the screen: a clear message, status 2.
message=$(setsid -w "$CHECK" </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" = 2 ] && [[ "$message" == *"no terminal"* ]] || { echo "FAIL: without a terminal: status $status, \"$message\"" >&2; exit 1; }
e2e_start 80 25 dumb "$CHECK"
[ "$(e2e_wait_exit)" = 2 ] || e2e_fail "TERM=dumb: exit status is not 2"
e2e_wait_for "TERM is not set to a terminal type that can show the screen"
e2e_pass "no usable terminal"

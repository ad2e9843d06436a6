#!/usr/bin/env bash
# The real kestryn with its terminal console in tmux under seeded random input: keys, escape
# sequences, mouse clicks and wheel notches in bursts. After every burst the program still runs,
# or, when the input made it leave, it left with status 0, its sign-off line and the terminal
# restored; at the end it leaves through Escape, Exit and Yes. KESTRYN_RANDOM_SEED picks the seed,
# KESTRYN_PTY_BURSTS the length.
set -u
source "$(dirname "$0")/lib.sh"
e2e_kestryn_init
RANDOM=${KESTRYN_RANDOM_SEED:-1}
bursts=${KESTRYN_PTY_BURSTS:-30}
ESC=$'\e'


# What a user may send, as the terminal sends it (no Ctrl+Z, Ctrl+C or Ctrl+\: those are signals).
inputs=(0 1 2 3 4 5 6 7 8 9 0 1 5 . - a b c x y n Y N " " $'\r' $'\r' $'\t' $'\x7f' $'\x19'
        "$ESC[A" "$ESC[B" "$ESC[C" "$ESC[D" "$ESC[H" "$ESC[F" "$ESC[5~" "$ESC[6~" "$ESC[2~" "$ESC[3~"
        "$ESC[Z" "$ESC[1;5C" "$ESC[1;5D" "${ESC}OP" "${ESC}OQ" "${ESC}OR" "${ESC}OS" "$ESC[15~" "$ESC[21~"
        "${ESC}p" "${ESC}r" "${ESC}t" "${ESC}d" "${ESC}l" "${ESC}f" "${ESC}g" "${ESC}x" "${ESC}c" "${ESC}e"
        "$ESC")

random_input() {
    local col=$((RANDOM % 80 + 1)) row=$((RANDOM % 25 + 1))
    case $((RANDOM % 10)) in
        0) printf '%s' "$ESC[<0;$col;${row}M$ESC[<0;$col;${row}m" ;;
        1) printf '%s' "$ESC[<$((64 + RANDOM % 2));$col;${row}M" ;;
        *) printf '%s' "${inputs[RANDOM % ${#inputs[@]}]}" ;;
    esac
}

# A program that left by itself must have left cleanly; then it starts again.
check_left() {
    local status
    status=$(e2e_wait_exit)
    [ "$status" = 0 ] || e2e_fail "burst $1: exit status $status"
    e2e_wait_for "        KESTRYN Ver 2.10"
    e2e_wait_modes "0 0"
    e2e_kestryn_start
}

# The program has taken what was sent when its screen holds still for a moment: a bounded poll,
# so a busy machine only makes it wait longer.
screen_still() {
    local before
    before=$(e2e_screen)
    sleep 0.3
    [ "$(e2e_screen)" = "$before" ]
}

# Escape, the Exit menu and Yes from wherever the input left the program.
leave() {
    local round
    for ((round = 0; round < 60; round++)); do
        e2e_has_text "[exit " && return 0
        if e2e_has_text "Exit KESTRYN?" || e2e_has_text "Discard them?"; then
            e2e_text y
        elif e2e_has_text "Leave KESTRYN"; then
            e2e_keys Enter
        elif [ $((round % 3)) = 2 ]; then
            e2e_keys F10 Left   # the menu bar, from File round to Exit
        else
            e2e_keys Escape
        fi
        e2e_poll "$E2E_TIMEOUT" screen_still
    done
    e2e_fail "the program did not leave"
}

e2e_kestryn_start
for ((burst = 1; burst <= bursts; burst++)); do
    text=""
    for ((i = 0; i < 12; i++)); do text+=$(random_input); done
    e2e_text "$text"
    # Once the burst is taken the program still runs, or it left cleanly.
    e2e_poll "$E2E_TIMEOUT" screen_still || e2e_fail "burst $burst: the screen never holds still"
    if e2e_has_text "[exit "; then check_left "$burst"; fi
done
e2e_pass "$bursts bursts of random input"
leave
[ "$(e2e_wait_exit)" = 0 ] || e2e_fail "exit status is not 0"
e2e_wait_for "        KESTRYN Ver 2.10"
e2e_wait_modes "0 0"
e2e_pass "left with Escape, Exit and Yes; the terminal is restored"

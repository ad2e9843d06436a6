#!/usr/bin/env bash
# kestryn in tmux around its overlay module: the fatal screen without a module or with a foreign
# one, a start from another directory (the module beside the program), the Continue/Quit dialog
# when the module goes away while running, and the exit with its sign-off line and the terminal
# restored.
set -u
source "$(dirname "$0")/kestryn_core_setup.sh"
mkdir -p "$WORK/install" "$WORK/elsewhere" "$WORK/nomodule"
mv "$WORK/kestryn" "$WORK/KESTRYN.OVR" "$WORK/install/"
cp "$KESTRYN_BUILD_DIR/kestryn" "$WORK/nomodule/"

start_in() {   # DIR PROGRAM [TERM]
    e2e_start 80 25 "${3:-xterm-256color}" bash -c "cd '$1' && PATH='$WORK/elsewhere' exec '$2'"
}

expect_signed_off() {
    e2e_wait_for "[exit 0]"
    e2e_screen | grep -qx "        KESTRYN Ver 2.10" || e2e_fail "no sign-off line"
    e2e_wait_modes "0 0"
}

# No module anywhere: the fatal screen, any key, then the sign-off line.
start_in "$WORK/nomodule" "$WORK/nomodule/kestryn"
e2e_wait_for "Fatal Error!"
e2e_wait_for "FILE: KESTRYN.OVR not found!"
e2e_wait_for "<Press any key or left-click the mouse to terminate KESTRYN>"
e2e_keys x
expect_signed_off
e2e_pass "fatal screen without a module"

# A foreign file of that name is refused and never run; a left click ends the fatal screen.
printf 'not the module' >"$WORK/nomodule/KESTRYN.OVR"
start_in "$WORK/nomodule" "$WORK/nomodule/kestryn"
e2e_wait_for "OVERLAY MANAGER ERROR (KESTRYN.OVR unavailable)!"
e2e_click 40 12
expect_signed_off
e2e_pass "fatal screen with a foreign module"

# Started from another directory: the module beside the program is used, and every screen finds
# it there (no dialog while moving through the fields).
start_in "$WORK/elsewhere" "$WORK/install/kestryn"
e2e_wait_for "Overlay manager initialized to disk!"
e2e_keys Tab Tab Tab
e2e_wait_gone "Overlay manager initialized to disk!"
e2e_lacks_text "Overlay Manager Error!" || e2e_fail "the dialog came up although the module is there"
e2e_pass "start from another directory"

# The module goes away while the program runs: the dialog comes before the next screen.
mv "$WORK/install/KESTRYN.OVR" "$WORK/install/KESTRYN.OVR.away"
e2e_keys Tab
e2e_wait_for "Overlay Manager Error!"
e2e_wait_for "\"KESTRYN.OVR\" not found!  Requested program function UNAVAILABLE!"
e2e_wait_for "Overlay Manager was initialized, but KESTRYN.OVR not found!"
e2e_keys Enter   # Enter does not choose
e2e_has_text "Overlay Manager Error!" || e2e_fail "Enter closed the dialog"
mv "$WORK/install/KESTRYN.OVR.away" "$WORK/install/KESTRYN.OVR"
e2e_keys c
e2e_wait_gone "Overlay Manager Error!"
e2e_has_text "Loan Company:" || e2e_fail "the form is not back after Continue"
e2e_pass "dialog: continue"

rm "$WORK/install/KESTRYN.OVR"
e2e_keys Tab
e2e_wait_for "Overlay Manager Error!"
e2e_click 55 20   # Quit
expect_signed_off
e2e_pass "dialog: quit ends the program with its sign-off line"

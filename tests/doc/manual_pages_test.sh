#!/usr/bin/env bash
# The manual pages: both render with groff without a single warning; kestryn(1) has the sections
# a user looks for, with every failure message of the overlay manager explained under OVERLAY
# MANAGER (the section the failure screens send the user to); kestryn-calc(1) documents every
# option that kestryn-calc --help lists.
#   manual_pages_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

for page in "$src"/doc/kestryn.1 "$src"/doc/kestryn-calc.1; do
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1) || problem "groff failed on $page"
    [ -z "$warnings" ] || problem "groff warns on $page: $warnings"
done

# The section headings (.SH) of a page, one per line.
sections() { sed -n 's/^\.SH *"\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$1"; }
# The page as plain text, hyphens and quotes as typed.
text() { LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$1" 2>/dev/null | tr -s ' \n' '  '; }

main_sections=$(sections "$src/doc/kestryn.1")
for s in NAME SYNOPSIS DESCRIPTION OPTIONS FIELDS KEYS MOUSE "LOAN FILES" "OVERLAY MANAGER" ENVIRONMENT \
    "EXIT STATUS" FILES; do
    grep -qx "$s" <<<"$main_sections" || problem "kestryn(1) has no section $s"
done
main_text=$(text "$src/doc/kestryn.1")
for word in TERM LANG NO_COLOR ESCDELAY PATH XDG_CONFIG_HOME "~/.config/kestryn/" KSTNINIT.KLD F4 "NO SOLUTION" ../lib/kestryn/KESTRYN.OVR; do
    grep -qF -- "$word" <<<"$main_text" || problem "kestryn(1) does not mention $word"
done
# The default wait after Esc, as the terminal layer has it, is the one the manual and the README give.
esc_delay=$(sed -n 's/^constexpr int DefaultEscDelayMs = \([0-9]*\);$/\1/p' "$src/platform/terminal_caps.h")
[ -n "$esc_delay" ] || problem "DefaultEscDelayMs was not found in platform/terminal_caps.h"
esc_manual=$(awk '/^\.B ESCDELAY$/ {on = 1; next} /^\.TP$/ {on = 0} on' "$src/doc/kestryn.1" | tr '\n' ' ')
grep -qF "(default $esc_delay," <<<"$esc_manual" || problem "kestryn(1) does not give ESCDELAY's default as $esc_delay"
grep -F '`ESCDELAY`' "$src/README.md" | grep -qF "(default $esc_delay," ||
    problem "README.md does not give ESCDELAY's default as $esc_delay"
# The overlay section explains each start-up failure message the program can show.
overlay_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 groff -man -Tutf8 -rLL=200n -P-cbou "$src/doc/kestryn.1" 2>/dev/null |
    awk '/^OVERLAY MANAGER$/ {on = 1; next} /^[A-Z]/ {on = 0} on' | tr -s ' \n' '  ')
messages=$(sed -n 's/^constexpr char Message\(General\|NotFound\|NoMemory\|IoError\)\[\] = "\(.*\)";$/\2/p' \
    "$src/core/overlay_manager.cpp")
[ "$(wc -l <<<"$messages")" -eq 4 ] || problem "the failure messages were not found in core/overlay_manager.cpp"
while IFS= read -r message; do
    grep -qF -- "$message" <<<"$overlay_text" || problem "OVERLAY MANAGER does not explain \"$message\""
done <<<"$messages"
for phrase in "Fatal Error!" "Overlay Manager Error!" Continue Quit; do
    grep -qF -- "$phrase" <<<"$overlay_text" || problem "OVERLAY MANAGER does not mention \"$phrase\""
done

calc_text=$(text "$src/doc/kestryn-calc.1")
calc_sections=$(sections "$src/doc/kestryn-calc.1")
for s in NAME SYNOPSIS DESCRIPTION OPTIONS OUTPUT BATCH "EXIT STATUS" EXAMPLES; do
    grep -qx "$s" <<<"$calc_sections" || problem "kestryn-calc(1) has no section $s"
done
options=$("$build/kestryn-calc" --help | grep -o -- '--[a-z-]*' | sort -u)
[ -n "$options" ] || problem "kestryn-calc --help lists no options"
for option in $options; do
    grep -qF -- "$option" <<<"$calc_text" || problem "kestryn-calc(1) does not document $option"
done

[ "$fail" -eq 0 ] && echo "ok manual pages"
exit "$fail"

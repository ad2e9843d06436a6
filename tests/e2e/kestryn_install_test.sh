#!/usr/bin/env bash
# The installed programs, as a new user meets them: cmake --install into a fresh prefix, then
# kestryn started from an empty folder elsewhere and through a symbolic link on PATH shows the
# main form (its module found in the prefix's lib/kestryn), a changed installed module is
# refused, kestryn-calc answers, --help and --version work with no terminal at all, and DESTDIR
# stages the same tree.
set -u
source "$(dirname "$0")/lib.sh"
e2e_init
BASE=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$BASE"' EXIT
P="$BASE/prefix"
mkdir -p "$BASE/empty" "$BASE/links"
cmake --install "$KESTRYN_BUILD_DIR" --prefix "$P" >"$BASE/install.log" 2>&1 || { cat "$BASE/install.log"; exit 1; }

for f in bin/kestryn bin/kestryn-calc lib/kestryn/KESTRYN.OVR share/man/man1/kestryn.1.gz share/man/man1/kestryn-calc.1.gz \
    share/doc/kestryn/README.md share/doc/kestryn/copyright share/doc/kestryn/changelog.gz \
    share/doc/kestryn/kestryn-calc.schema.json \
    share/doc/kestryn/doc/pictures/main-form.png share/bash-completion/completions/kestryn-calc \
    share/bash-completion/completions/kestryn; do
    [ -f "$P/$f" ] || { echo "FAIL: the install has no $f" >&2; exit 1; }
done
cmp -s "$KESTRYN_BUILD_DIR/KESTRYN.OVR" "$P/lib/kestryn/KESTRYN.OVR" || { echo "FAIL: the installed module differs" >&2; exit 1; }
e2e_pass "install layout"

expect_form_then_exit() {
    e2e_wait_for "Overlay manager initialized to disk!"
    e2e_wait_row 11 "Loan principal:"
    e2e_keys Tab Tab
    e2e_wait_gone "Overlay manager initialized to disk!"
    e2e_lacks_text "Overlay Manager Error!" || e2e_fail "the dialog came up although the module is installed"
    e2e_keys Escape
    e2e_wait_for "Exit KESTRYN"
    e2e_keys Enter
    e2e_wait_for "Exit KESTRYN?"
    e2e_keys y
    e2e_wait_for "[exit 0]"
    e2e_screen | grep -qx "        KESTRYN Ver 2.10" || e2e_fail "no sign-off line"
}

# From an empty folder elsewhere, by its full path.
e2e_start 80 25 xterm-256color bash -c "cd '$BASE/empty' && exec '$P/bin/kestryn'"
expect_form_then_exit
e2e_pass "installed kestryn from an empty folder"

# By name, through a symbolic link in a folder on PATH.
ln -s "$P/bin/kestryn" "$BASE/links/kestryn"
e2e_start 80 25 xterm-256color bash -c "cd '$BASE/empty' && PATH='$BASE/links':\"\$PATH\" exec kestryn"
expect_form_then_exit
e2e_pass "installed kestryn through a symbolic link on PATH"

# kestryn-calc from the same folder.
e2e_start 80 25 xterm-256color bash -c "cd '$BASE/empty' && exec '$P/bin/kestryn-calc' --solve payment --principal 10000 --apr 12 --years 1"
e2e_wait_for "[exit 0]"
e2e_screen | grep -qE '^Payment: +\$888\.49$' || e2e_fail "kestryn-calc did not print 888.49"
e2e_pass "installed kestryn-calc"

# No terminal at all (a new session, no controlling terminal, input from /dev/null).
out=$(cd "$BASE/empty" && setsid -w "$P/bin/kestryn" --version </dev/null 2>&1)
[ "$?" -eq 0 ] && [ "$(head -n 1 <<<"$out")" = "kestryn 2.10" ] || { echo "FAIL: kestryn --version without a terminal: $out" >&2; exit 1; }
out=$(setsid -w "$P/bin/kestryn" --help </dev/null 2>/dev/null)
[ "$?" -eq 0 ] && [[ "$out" == "Usage: kestryn [--help | --version]"* ]] || { echo "FAIL: kestryn --help: $out" >&2; exit 1; }
err=$(setsid -w "$P/bin/kestryn" --colour </dev/null 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && [[ "$err" == *"--colour"* ]] ||
    { echo "FAIL: kestryn --colour gave $status: $err" >&2; exit 1; }
out=$(setsid -w "$P/bin/kestryn-calc" --version </dev/null 2>&1)
[ "$?" -eq 0 ] && [ "$(head -n 1 <<<"$out")" = "kestryn-calc 2.10" ] || { echo "FAIL: kestryn-calc --version: $out" >&2; exit 1; }
err=$(setsid -w "$P/bin/kestryn" </dev/null 2>&1)
status=$?
[ "$status" -eq 1 ] && [[ "$err" == "kestryn: no terminal"* ]] || { echo "FAIL: kestryn without a terminal gave $status: $err" >&2; exit 1; }
e2e_pass "--help and --version without a terminal"

# A changed installed module is refused like any other: the fatal screen, never the module.
printf 'x' >>"$P/lib/kestryn/KESTRYN.OVR"
e2e_start 80 25 xterm-256color bash -c "cd '$BASE/empty' && exec '$P/bin/kestryn'"
e2e_wait_for "Fatal Error!"
e2e_wait_for "OVERLAY MANAGER ERROR (KESTRYN.OVR unavailable)!"
e2e_keys x
e2e_wait_for "[exit 0]"
e2e_pass "a changed installed module is refused"

# DESTDIR puts the same tree under a staging folder.
DESTDIR="$BASE/stage" cmake --install "$KESTRYN_BUILD_DIR" --prefix /usr/local >"$BASE/install.log" 2>&1 ||
    { cat "$BASE/install.log"; exit 1; }
staged=$(cd "$BASE/stage/usr/local" && find . -type f | sort)
installed=$(cd "$P" && find . -type f | sort)
[ "$staged" = "$installed" ] || { echo "FAIL: DESTDIR staged $staged" >&2; exit 1; }
e2e_pass "DESTDIR"

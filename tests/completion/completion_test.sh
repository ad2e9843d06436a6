#!/usr/bin/env bash
# The bash completion as a user meets it: words typed so far in, what Tab offers out, for the
# built programs (found on PATH as the installed ones would be).
#   completion_test.sh SOURCE_DIR BUILD_DIR
set -u
src=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sub"
touch "$work/HOME.KLD" "$work/car.kld" "$work/notes.txt"
export PATH="$build:$PATH"
cd "$work" || exit 1
source "$src/completion/kestryn-calc"

# What Tab offers after the words given (the last one being completed), sorted, one a line.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    local function
    function=$(complete -p "$1" | sed 's/.*-F \([^ ]*\) .*/\1/')
    "$function"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {
    local expected=$1
    shift
    local got
    got=$(offers "$@" | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$expected" ] || { echo "FAIL: $* offers \"$got\", not \"$expected\"" >&2; fail=1; }
}

expect "--solve" kestryn-calc --so
expect "--payment --payments" kestryn-calc --solve payment --paym
expect "apr apr-stream balance deferred extra payment payments principal" kestryn-calc --solve ""
expect "payment payments" kestryn-calc --solve pa
expect "end start" kestryn-calc --principal 1000 --due ""
expect "csv json" kestryn-calc --schedule ""
expect "add capitalise none" kestryn-calc --odd-period ""
expect "HOME.KLD car.kld sub/" kestryn-calc --load ""
expect "HOME.KLD" kestryn-calc --compare H
expect "" kestryn-calc --principal ""
expect "--help --version" kestryn --
# Every option kestryn-calc --help lists is offered after "--".
listed=$(kestryn-calc --help | grep -o -- '--[a-z][a-z-]*' | sort -u | tr '\n' ' ' | sed 's/ $//')
expect "$listed" kestryn-calc --

[ "$fail" -eq 0 ] && echo "ok bash completion"
exit "$fail"

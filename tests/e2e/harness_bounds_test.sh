#!/usr/bin/env bash
# The tmux harness keeps its bounds whatever the machine's load: a wait ends at its deadline
# however slow each look at the screen is, and a script killed outright (as ctest kills one that
# overran) takes its tmux server and the program in it along.
set -u
source "$(dirname "$0")/lib.sh"

# A look that takes a second and never succeeds: a 2-second wait must give up within a few
# seconds, not after as many looks as a fast machine would fit in 2 seconds.
slow_look() { sleep 1; return 1; }
now_ms() { date +%s%3N; }
start=$(now_ms)
e2e_poll 2 slow_look && { echo "FAIL: a look that never succeeds was taken as success" >&2; exit 1; }
elapsed_ms=$(($(now_ms) - start))
[ "$elapsed_ms" -lt 6000 ] || { echo "FAIL: a 2 s wait took $elapsed_ms ms" >&2; exit 1; }
e2e_pass "a wait ends at its deadline ($elapsed_ms ms for 2 s of 1 s looks)"

# A script that starts a server with a long-running pane, then is killed with SIGKILL: no EXIT
# trap runs, yet its server must go.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/victim.sh" <<VICTIM
source "$(cd "$(dirname "$0")" && pwd)/lib.sh"
e2e_init
e2e_start 80 25 xterm sleep 600
echo "\$E2E_SOCKET" >"$work/socket"
exec sleep 600
VICTIM
bash "$work/victim.sh" >/dev/null 2>&1 &
victim=$!
e2e_poll "$E2E_TIMEOUT" test -s "$work/socket" || { kill -9 "$victim"; echo "FAIL: the script did not start its server" >&2; exit 1; }
socket=$(cat "$work/socket")
tmux -L "$socket" has-session 2>/dev/null || { kill -9 "$victim"; echo "FAIL: no server on $socket" >&2; exit 1; }
kill -9 "$victim"
server_gone() { ! tmux -L "$socket" has-session 2>/dev/null; }
e2e_poll "$E2E_TIMEOUT" server_gone || { tmux -L "$socket" kill-server; echo "FAIL: the server of a killed script stayed" >&2; exit 1; }
e2e_pass "a killed script's tmux server goes with it"

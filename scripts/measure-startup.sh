#!/usr/bin/env bash
# Start-up of kestryn in a real terminal (tmux, 80 x 25): the time from starting the program to
# the complete main form with the overlay manager's message on screen, less the 250 ms pause that
# follows the init-file search; and the peak resident memory (VmHWM) once the form is shown.
# Median of RUNS runs (default 10); the time includes tmux's own start and a 5 ms polling step. KESTRYN_BUILD_DIR names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KESTRYN_BUILD_DIR:-build}
RUNS=${RUNS:-10}
[ -x "$BUILD/kestryn" ] && [ -f "$BUILD/KESTRYN.OVR" ] || { echo "build kestryn first ($BUILD)" >&2; exit 1; }
WORK=$(mktemp -d)
SOCKET="kestryn-measure-$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
cp "$BUILD/kestryn" "$BUILD/KESTRYN.OVR" "$WORK/"
PAUSE_MS=250

times=()
rss=()
for ((run = 0; run < RUNS; run++)); do
    tmux -L "$SOCKET" kill-session -t m 2>/dev/null || true
    start=$(date +%s%N)
    tmux -L "$SOCKET" -f /dev/null new-session -d -s m -x 80 -y 25 \
        "cd '$WORK' && PATH=/nonexistent TERM=xterm-256color exec ./kestryn"
    for ((i = 0; i < 2000; i++)); do
        tmux -L "$SOCKET" capture-pane -p -t m | grep -q "Overlay manager initialized to disk!" && break
        sleep 0.005
    done
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000 - PAUSE_MS)))
    pid=$(tmux -L "$SOCKET" display -p -t m '#{pane_pid}')   # the shell exec'd kestryn
    [ "$(cat "/proc/$pid/comm")" = kestryn ] || { echo "pane $pid is not kestryn" >&2; exit 1; }
    rss+=($(awk '/VmHWM/ {print $2}' "/proc/$pid/status"))
    tmux -L "$SOCKET" kill-session -t m
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "start-up to the complete main form, less the 250 ms pause: median $(median "${times[@]}") ms (runs: ${times[*]})"
echo "peak resident memory after start-up (VmHWM): median $(median "${rss[@]}") KiB"

#!/usr/bin/env bash
# Start-up of kestryn in a real terminal (tmux, 80 x 25): the time from starting the program to
# the complete main form with the overlay manager's message on screen, less the 250 ms pause that
# follows the init-file search; and the peak resident memory (VmHWM) once the form is shown.
# Median of RUNS runs (default 10); the time includes tmux's own start and a 5 ms polling step,
# which the same wait for a shell that only prints the message shows on its own. KESTRYN_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KESTRYN_BUILD:-build}
RUNS=${RUNS:-10}
[ -x "$BUILD/kestryn" ] && [ -f "$BUILD/KESTRYN.OVR" ] || { echo "build kestryn first ($BUILD)" >&2; exit 1; }
WORK=$(mktemp -d)
SOCKET="kestryn-measure-$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
cp "$BUILD/kestryn" "$BUILD/KESTRYN.OVR" "$WORK/"
PAUSE_MS=250

# Milliseconds from starting COMMAND in a fresh tmux session until the message is on screen.
time_to_message() {
    tmux -L "$SOCKET" kill-session -t m >/dev/null 2>&1 || true
    local start end i
    start=$(date +%s%N)
    tmux -L "$SOCKET" -f /dev/null new-session -d -s m -x 80 -y 25 "$1"
    for ((i = 0; i < 2000; i++)); do
        tmux -L "$SOCKET" capture-pane -p -t m | grep -q "Overlay manager initialized to disk!" && break
        sleep 0.005
    done
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

times=()
baseline=()
rss=()
for ((run = 0; run < RUNS; run++)); do
    # tmux's own share: a shell that only prints the message
    baseline+=($(time_to_message "echo 'Overlay manager initialized to disk!'; exec sleep 60"))
    times+=($(($(time_to_message "cd '$WORK' && PATH=/nonexistent TERM=xterm-256color exec ./kestryn") - PAUSE_MS)))
    pid=$(tmux -L "$SOCKET" display -p -t m '#{pane_pid}')   # the shell exec'd kestryn
    [ "$(cat "/proc/$pid/comm")" = kestryn ] || { echo "pane $pid is not kestryn" >&2; exit 1; }
    rss+=($(awk '/VmHWM/ {print $2}' "/proc/$pid/status"))
    tmux -L "$SOCKET" kill-session -t m
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "start-up to the complete main form, less the 250 ms pause: median $(median "${times[@]}") ms (runs: ${times[*]})"
echo "the same wait for a shell that only prints the message (tmux's share): median $(median "${baseline[@]}") ms"
echo "peak resident memory after start-up (VmHWM): median $(median "${rss[@]}") KiB"

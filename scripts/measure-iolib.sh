#!/usr/bin/env bash
# Measures the input library in a real pseudo-terminal: the time from a key written to the
# terminal to the updated field arriving back from it (median over 1,000 keys typed into the
# text field of tests/e2e/iolib_check), and the CPU the program uses while a field waits.
# KESTRYN_BUILD names the build folder (default build); it must hold iolib_check.
set -euo pipefail
cd "$(dirname "$0")/.."
CHECK="${KESTRYN_BUILD:-build}/iolib_check"
[ -x "$CHECK" ] || { echo "measure-iolib: $CHECK is not built" >&2; exit 1; }
exec python3 - "$CHECK" <<'PY'
import fcntl, os, pty, select, statistics, struct, sys, termios, time

check = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm-256color"
    os.execv(check, [check])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

def read_until(token, timeout=5.0):
    seen = b""
    end = time.monotonic() + timeout
    while token not in seen:
        left = end - time.monotonic()
        if left <= 0:
            raise SystemExit("measure-iolib: no %r from the terminal" % token)
        r, _, _ = select.select([fd], [], [], left)
        if r:
            seen += os.read(fd, 65536)
    return seen

def drain(quiet=0.3):
    while select.select([fd], [], [], quiet)[0]:
        os.read(fd, 65536)

read_until(b"Real:")
drain()
os.write(fd, b"\t")          # to the text field
drain()

samples = []
for i in range(1000):
    ch = b"x" if i % 2 == 0 else b"y"   # alternate, so the last cell changes in overwrite mode
    start = time.perf_counter()
    os.write(fd, ch)
    read_until(ch)
    samples.append((time.perf_counter() - start) * 1000.0)
    drain(0.0)

def cpu_ticks():
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])   # utime + stime

idle_seconds = 10.0
before, t0 = cpu_ticks(), time.monotonic()
time.sleep(idle_seconds)
used = (cpu_ticks() - before) / os.sysconf("SC_CLK_TCK")
elapsed = time.monotonic() - t0

samples.sort()
print("key to updated field, 1000 keys into EditText: median %.3f ms, 90th percentile %.3f ms, max %.3f ms"
      % (statistics.median(samples), samples[899], samples[-1]))
print("CPU while the field waits: %.2f %% of one core over %.0f s" % (100.0 * used / elapsed, elapsed))

os.write(fd, b"\x1b")
read_until(b"Quit the check?")
os.write(fd, b"y")
_, status = os.waitpid(pid, 0)
sys.exit(0 if os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0 else 1)
PY

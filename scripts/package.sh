#!/usr/bin/env bash
# Makes the Debian package: a release build of the programs and the module in build-package/
# (KESTRYN_BUILD names another folder), then cpack -G DEB, whose dpkg-shlibdeps finds the
# dependencies. Prints the package's path.
#   --check   also installs the package with dpkg -i, runs both programs from /usr/bin, lists
#             the package (dpkg -L), removes it with dpkg -r and checks that no file is left.
#             This changes the system: run it as root on a machine where that is fine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev file
dir=${KESTRYN_BUILD:-build-package}
# Only what the package holds is built: the install step does not build the tests first.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target kestryn kestryn-calc kestryn_overlay
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$dir"/kestryn_*.deb | head -1)
echo "$deb"
[ "${1:-}" = "--check" ] || exit 0

fail() { echo "package check: $*" >&2; exit 1; }
dpkg-deb -f "$deb" Depends
dpkg -i "$deb" >/dev/null
dpkg -L kestryn
for f in /usr/bin/kestryn /usr/bin/kestryn-calc /usr/lib/kestryn/KESTRYN.OVR /usr/share/man/man1/kestryn.1 \
    /usr/share/man/man1/kestryn-calc.1; do
  dpkg -L kestryn | grep -qx "$f" || fail "dpkg -L does not list $f"
done
[ "$(/usr/bin/kestryn --version </dev/null)" = "kestryn 2.10" ] || fail "kestryn --version"
/usr/bin/kestryn-calc --solve payment --principal 10000 --apr 12 --years 1 | grep -q '888\.49' || fail "kestryn-calc"
man -l /usr/share/man/man1/kestryn.1 >/dev/null 2>&1 || fail "man kestryn"
files=$(dpkg -L kestryn | while read -r f; do [ -f "$f" ] && echo "$f"; done)
dpkg -r kestryn >/dev/null
for f in $files; do [ ! -e "$f" ] || fail "$f is left after dpkg -r"; done
[ ! -e /usr/lib/kestryn ] || fail "/usr/lib/kestryn is left after dpkg -r"
# CPack gives the package an ldconfig postrm (it holds a shared object under /usr/lib), so dpkg
# keeps that script, and no file of the package, until a purge.
[ -z "$(dpkg-query -W -f='${Conffiles}' kestryn 2>/dev/null)" ] || fail "the package left configuration files"
dpkg -P kestryn >/dev/null
status=$(dpkg-query -W -f='${db:Status-Status}' kestryn 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "dpkg still holds kestryn as $status after a purge"
echo "package check: installed, ran, listed and removed cleanly"

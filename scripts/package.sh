#!/usr/bin/env bash
# Makes the Debian package: a release build of the programs and the module in build-package/
# (KESTRYN_BUILD names another folder) with Debian's hardening flags (dpkg-buildflags), stripped,
# installed into a staging tree, its dependencies found by dpkg-shlibdeps, and built by dpkg-deb.
# Prints the package's path.
#   --lint    also compiles everything again and fails on any compiler warning, runs lintian on the
#             package and hardening-check on the programs; fails on any error or warning.
#   --check   also installs the package with dpkg -i, runs both programs from /usr/bin, lists
#             the package (dpkg -L), removes it with dpkg -r and checks that no file is left.
#             This changes the system: run it as root on a machine where that is fine.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in --lint) bash scripts/install-deps.sh dpkg-dev file lintian devscripts ;; *) bash scripts/install-deps.sh dpkg-dev file ;; esac
dir=${KESTRYN_BUILD:-build-package}
version=$(sed -n 's/^project(kestryn VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ "$(sed -n '1s/^kestryn (\([^)]*\)).*/\1/p' doc/changelog)" = "$version" ] ||
  { echo "doc/changelog does not begin with version $version" >&2; exit 1; }
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Only what the package holds is built: the install step does not build the tests first.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DKESTRYN_STRIP=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# With --lint everything is compiled again, so that the check below sees every file's warnings.
clean=""; [ "${1:-}" = "--lint" ] && clean=--clean-first
cmake --build "$dir" -j "${KESTRYN_JOBS:-$(nproc)}" $clean --target kestryn kestryn-calc kestryn_overlay kestryn_docs 2>&1 |
  tee "$dir/build.log"

root="$dir/deb-root"
rm -rf "$root"
DESTDIR="$PWD/$root" cmake --install "$dir" --prefix /usr >/dev/null
mkdir -p "$root/DEBIAN"
arch=$(dpkg --print-architecture)
depends=$(cd "$root" && mkdir -p debian && : >debian/control &&
  dpkg-shlibdeps -O usr/bin/kestryn usr/bin/kestryn-calc usr/lib/kestryn/KESTRYN.OVR 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p'; rm -rf debian)
cat >"$root/DEBIAN/control" <<CONTROL
Package: kestryn
Version: $version
Architecture: $arch
Maintainer: $(sed -n 's/^ -- \(.*>\)  .*/\1/p' doc/changelog | head -1)
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Section: utils
Priority: optional
Homepage: https://kestryn.invalid/
Description: interactive loan calculator for the text terminal
 KESTRYN works out one loan at a time on an 80 x 25 form, with keyboard
 and mouse: the payment, the principal, the number of payments, the rate,
 a deferred principal or the balance at a payment, with amortization
 tables, comparisons and loan files. kestryn-calc answers the same
 questions from the command line, one at a time or in batches of JSON
 lines.
CONTROL
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums)
deb="$dir/kestryn_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"

fail() { echo "package check: $*" >&2; exit 1; }
if [ "${1:-}" = "--lint" ]; then
  # lintian refuses to run as root without this, and says so on every run otherwise.
  # The release build, with the hardening flags, compiles without a warning.
  ! grep -q 'warning:' "$dir/build.log" || fail "the release build warns: $(grep -m 3 'warning:' "$dir/build.log")"
  report=$(lintian --pedantic --allow-root "$deb" 2>&1 || true)
  echo "${report:-lintian: no tags}"
  ! grep -q '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"
  # Control-flow protection is not asked of the programs: Debian 12's toolchain marks none of its
  # own programs for it (hardening-check fails /usr/bin/ls there), and dpkg-buildflags adds none.
  hardening-check --nocfprotection "$root/usr/bin/kestryn" "$root/usr/bin/kestryn-calc" || fail "hardening-check"
  # The module is built with the same flags, but none of its copies has a size the compiler knows,
  # so no call in it can take a checked form: fortify has nothing to show there.
  hardening-check --nocfprotection --nofortify "$root/usr/lib/kestryn/KESTRYN.OVR" ||
    fail "hardening-check of the module"
  exit 0
fi
[ "${1:-}" = "--check" ] || exit 0

dpkg-deb -f "$deb" Depends
dpkg -i "$deb" >/dev/null
dpkg -L kestryn
for f in /usr/bin/kestryn /usr/bin/kestryn-calc /usr/lib/kestryn/KESTRYN.OVR /usr/share/man/man1/kestryn.1.gz \
    /usr/share/man/man1/kestryn-calc.1.gz /usr/share/doc/kestryn/copyright /usr/share/doc/kestryn/changelog.gz \
    /usr/share/doc/kestryn/kestryn-calc.schema.json; do
  dpkg -L kestryn | grep -qx "$f" || fail "dpkg -L does not list $f"
done
[ "$(/usr/bin/kestryn --version </dev/null | head -n 1)" = "kestryn 2.10" ] || fail "kestryn --version"
/usr/bin/kestryn-calc --solve payment --principal 10000 --apr 12 --years 1 | grep -q '888\.49' || fail "kestryn-calc"
man -l /usr/share/man/man1/kestryn.1.gz >/dev/null 2>&1 || fail "man kestryn"
files=$(dpkg -L kestryn | while read -r f; do [ -f "$f" ] && echo "$f"; done)
dpkg -r kestryn >/dev/null
for f in $files; do [ ! -e "$f" ] || fail "$f is left after dpkg -r"; done
[ ! -e /usr/lib/kestryn ] || fail "/usr/lib/kestryn is left after dpkg -r"
[ -z "$(dpkg-query -W -f='${Conffiles}' kestryn 2>/dev/null)" ] || fail "the package left configuration files"
dpkg -P kestryn >/dev/null
status=$(dpkg-query -W -f='${db:Status-Status}' kestryn 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "dpkg still holds kestryn as $status after a purge"
echo "package check: installed, ran, listed and removed cleanly"

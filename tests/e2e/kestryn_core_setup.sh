# Shared start of the kestryn_core_*_test.sh scripts: lib.sh initialised, and WORK a temporary
# folder (removed at the end) holding copies of kestryn and KESTRYN.OVR from the build.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init
for f in kestryn KESTRYN.OVR; do
    [ -f "$KESTRYN_BUILD_DIR/$f" ] || { echo "FAIL: $KESTRYN_BUILD_DIR/$f is not built" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cp "$KESTRYN_BUILD_DIR/kestryn" "$KESTRYN_BUILD_DIR/KESTRYN.OVR" "$WORK/"

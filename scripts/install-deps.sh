#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing; packages named
# as arguments too (for the scripts that need more, such as scripts/package.sh).
set -euo pipefail
need=()
for pkg in g++ cmake make libncurses-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux groff-base jq parallel time python3-jsonschema chromium poppler-utils "$@"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi

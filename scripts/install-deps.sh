#!/bin/sh
# Installs the Debian packages the build and the tests need, if any is missing.
# Usage: scripts/install-deps.sh [extra-package...]
set -e
PACKAGES="build-essential cmake pkg-config googletest libgtest-dev libgmock-dev \
libbenchmark-dev libsdl2-dev libfreetype-dev libpng-dev fonts-dejavu-core \
libx11-dev xvfb xauth xdotool xclip x11-utils x11-apps openbox clang libclang-rt-14-dev clang-format $*"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Missing packages:$missing; run as root or install sudo." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq $missing

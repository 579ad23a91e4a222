#!/bin/sh
# Installs what is missing, builds, and starts NVX from build/root.
# Usage: ./run.sh [PROGRAM-ENTRY]
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh
# The options of test.sh's plain build: the two share build/ without rebuilding.
scripts/build.sh build -DNVX_WERROR=ON
if [ ! -x build/root/nvx ]; then
  echo "The kernel executable is not built yet (build/root/nvx is missing)." >&2
  exit 1
fi
exec build/root/nvx "$@"

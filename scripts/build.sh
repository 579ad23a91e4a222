#!/bin/sh
# Configures and builds one tree. Usage: scripts/build.sh <build-dir> [cmake options...]
set -e
cd "$(dirname "$0")/.."
dir="$1"; shift
cmake -S . -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"

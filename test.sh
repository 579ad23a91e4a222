#!/bin/sh
# Installs what is missing, builds, and runs every test: once normally (build/)
# and once with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan/).
# Usage: ./test.sh [plain|asan]   (default: both)
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh
which="${1:-both}"
jobs="$(nproc)"
if [ "$which" = plain ] || [ "$which" = both ]; then
  scripts/build.sh build
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
fi
if [ "$which" = asan ] || [ "$which" = both ]; then
  scripts/build.sh build/asan -DNVX_SANITIZE=ON -DNVX_BENCHMARKS=OFF
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 900
fi

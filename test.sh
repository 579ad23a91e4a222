#!/bin/sh
# Installs what is missing, builds, and runs every test: once normally (build/)
# and once with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan/).
# Usage: ./test.sh [plain|asan|tsan]   (default: plain and asan)
# tsan builds build/tsan with ThreadSanitizer and runs the tests there.
# The plain and sanitizer builds treat compiler warnings as errors.
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh
which="${1:-both}"
jobs="$(nproc)"
# Layout and commit subjects first: they fail in seconds, the builds in minutes.
scripts/check-style.sh
if [ "$which" = plain ] || [ "$which" = both ]; then
  scripts/build.sh build -DNVX_WERROR=ON
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
fi
if [ "$which" = asan ] || [ "$which" = both ]; then
  scripts/build.sh build/asan -DNVX_SANITIZE=ON -DNVX_BENCHMARKS=OFF -DNVX_WERROR=ON
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j"$jobs" --timeout 900
fi
if [ "$which" = tsan ]; then
  scripts/build.sh build/tsan -DNVX_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=thread \
    -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread
  ctest --test-dir build/tsan --output-on-failure -j"$jobs" --timeout 900 -E fuzz
fi

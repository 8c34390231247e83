#!/usr/bin/env bash
# The long forms of the store stress tests (the suite runs short ones):
# 1,000 SIGKILLs at random moments during profile stores and deletes,
# journal purges and last-user writes, then 8 processes appending 10,000
# journal entries each while others purge and export.
# Usage: scripts/stress.sh [KILLS]   (uses build/; builds it when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
[ -x "$BUILD/tests/store_driver" ] || scripts/build.sh
cmake --build "$BUILD" --target store_driver test_base -j"$(nproc)" >/dev/null

echo "== kills during stores (${1:-1000})"
time bash tests/stress/kill_stores.sh "$BUILD/tests/store_driver" "${1:-1000}"

echo "== concurrent journal (8 writers x 10,000 entries, purges, exports)"
time DORVA_STRESS=full "$BUILD/tests/test_base" --gtest_filter='*ConcurrentAppendsPurgesAndExports*'

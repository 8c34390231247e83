#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: the
# include-direction check of the code folders, the normal build (unit, screen
# and end-to-end tests under Xvfb), then the whole suite again built with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, then a few
# seconds of fuzzing of every reader of outside data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
export SDL_AUDIODRIVER=dummy

echo "== include direction"
python3 tools/check_layers.py

scripts/build.sh
# The sanitizer build takes the data folder the first build made, before any
# test has run the program in it.
BUILD_DIR=build-asan BUILD_TYPE=Debug scripts/build.sh -DDORVA_SANITIZE=ON -DDORVA_BENCHMARKS=OFF \
  -DDORVA_DATA_FROM="$PWD/build/gamedata"

# -noreset: an X server that resets when its last client leaves can swallow
# the connection of a program starting at that moment (no window, ever).
echo "== tests (normal build)"
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300

echo "== tests (sanitizer build)"
# Leaks fail the run; tests/leak-suppressions.txt lists the few the system
# libraries make by themselves (the build passes the same settings to ctest).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/leak-suppressions.txt:fast_unwind_on_malloc=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" --timeout 600

echo "== fuzzing (a few seconds per reader)"
scripts/fuzz.sh smoke 3

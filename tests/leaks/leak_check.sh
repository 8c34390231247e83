#!/usr/bin/env bash
# The leak check of the sanitizer build with the project's list of system
# leaks: a program that only opens the window as the game does passes, one
# that loses a block or an SDL surface of its own fails, naming the place.
# Usage: leak_check.sh LEAK_PROBE SUPPRESSIONS_FILE
set -uo pipefail
PROBE=${1:?path of leak_probe}
SUPPRESSIONS=${2:?path of the suppressions file}
WORK=$(mktemp -d /tmp/dorva-leaks.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failed=0

# Leak reports on stderr whatever the caller set (log_path would hide them);
# settings as in the test run.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$SUPPRESSIONS:fast_unwind_on_malloc=0
export SDL_AUDIODRIVER=dummy

# probe DRIVER MODE EXPECTED [FUNCTION]: EXPECTED is "clean" or "leak"; a leak
# must be reported with FUNCTION in its stack.
probe() {
    local driver=$1 mode=$2 expected=$3 function=${4:-}
    local status=0
    SDL_VIDEODRIVER=$driver "$PROBE" "$mode" >"$WORK/out" 2>&1 || status=$?
    if [ "$expected" = clean ]; then
        if [ $status -ne 0 ]; then
            echo "FAIL: $driver/$mode: status $status, expected a clean end:"
            sed 's/^/    /' "$WORK/out" | head -60
            failed=1
            return
        fi
    else
        if [ $status -eq 0 ] || ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$WORK/out"; then
            echo "FAIL: $driver/$mode: the lost memory was not reported (status $status)"
            sed 's/^/    /' "$WORK/out" | head -60
            failed=1
            return
        fi
        if ! grep -q "in .*$function" "$WORK/out"; then
            echo "FAIL: $driver/$mode: the report does not name $function"
            sed 's/^/    /' "$WORK/out" | head -60
            failed=1
            return
        fi
    fi
    echo "ok: $driver/$mode ($expected)"
}

drivers=(dummy)
# With a display, the window goes through X11 and SDL talks to the session
# bus: the other system leaks on the list.
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then drivers+=(x11); fi
for driver in "${drivers[@]}"; do
    probe "$driver" none clean
    probe "$driver" block leak LoseBlock
    probe "$driver" surface leak LoseSurface
done
exit $failed

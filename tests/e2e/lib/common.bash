# Shared set-up of the end-to-end scripts: arguments, a scratch copy of the
# data folder, an X display, and running the game with a time limit.
# Usage (from a script): source "$(dirname "$0")/lib/common.bash" "$@"

set -uo pipefail

DORVA=$(readlink -f "${1:?path of the dorva binary}")
DATA=$(readlink -f "${2:?path of the data folder}")
WORK=$(mktemp -d /tmp/dorva-e2e.XXXXXX)
XVFB_PID=
GAME_PID=

# Lets go of every key a test may have left down. A key that ends the game
# can end it before xdotool sends the key's release, and xdotool then stops
# on the vanished window: the key stays down in the X server, which keeps it
# so (it never resets), and the next program to start sees it pressed (a
# held Ctrl+Q ends it at once). Releasing a key that is up does nothing.
release_keys() {
    [ -n "${DISPLAY:-}" ] || return 0
    xdotool keyup Control_L Control_R Alt_L Alt_R Shift_L Shift_R Super_L \
        q F4 F10 Escape Return space y n Pause Left Right 2>/dev/null || true
}

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    release_keys
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset SDL_VIDEODRIVER

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh copy of the data folder in $WORK/game; prints its path.
copy_data() {
    mkdir -p "$WORK/game"
    cp -a "$DATA/." "$WORK/game/"
    echo "$WORK/game"
}

# Skips the whole script (success) when the data folder is not built yet.
need_full_data() {
    if [ ! -f "$DATA/resource.bin" ] || [ ! -f "$DATA/dorva.str" ]; then
        echo "SKIP: $DATA has no resource.bin or dorva.str yet"
        exit 0
    fi
}

# Makes sure DISPLAY names a running X server, starting Xvfb when needed.
# Always with -noreset: a server that resets when its last client leaves
# (one program ended, the next one starting) can take the next program's
# connection and never serve it, and that program then runs without a window.
need_display() {
    if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
        return
    fi
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 50); do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    done
    fail "no X display and Xvfb could not be started"
}

# Runs the game in folder $1 with the remaining arguments, without a display
# (so a fatal error cannot wait for a click); sets STATUS and ERRTEXT.
run_headless() {
    local dir=$1
    shift
    ERRTEXT=$(cd "$dir" && env -u DISPLAY timeout 20 "$DORVA" "$@" 2>&1 >/dev/null)
    STATUS=$?
}

# Waits for the game (process $1) to show a window of size $2 (WxH) and sets
# WID to it; fails with what was seen, the game's stderr (file $3) and the
# context text $4.
wait_for_window() {
    local pid=$1 size=$2 errfile=$3 context=${4:-}
    # The video layer may replace its first window while it sets the mode,
    # so look at the newest window of the class until one has settled. Up to
    # 30 s: a sanitizer build on a busy machine starts slowly.
    local geometry="" candidate tries
    WID=""
    release_keys
    for tries in $(seq 120); do
        for candidate in $(xdotool search --classname dorva 2>/dev/null | tac); do
            geometry=$(xwininfo -id "$candidate" 2>/dev/null |
                awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
            if [ "$geometry" = "$size" ]; then WID=$candidate; return; fi
        done
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    fail "no $size window appeared (last seen: $geometry) ($context); stderr: $(cat "$errfile" 2>/dev/null)"
}

# Sends key $2 (xdotool name) to window $1 and waits for the game (process
# GAME_PID) to end; sets STATUS.
send_key_and_wait() {
    sleep 0.5   # let the loop run first
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool mousemove --window "$1" 20 20
    # Sent to the window itself, not to whatever has the focus: other tests
    # may share the display. The key may end the program before its release
    # is sent, and that error is no fault.
    xdotool key --clearmodifiers --window "$1" "$2" 2>/dev/null
    wait "$GAME_PID"
    STATUS=$?
    release_keys
    GAME_PID=
}

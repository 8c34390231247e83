# Shared set-up of the end-to-end scripts: arguments, a scratch copy of the
# data folder, an X display, and running the game with a time limit.
# Usage (from a script): source "$(dirname "$0")/lib/common.bash" "$@"

set -uo pipefail

DORVA=$(readlink -f "${1:?path of the dorva binary}")
DATA=$(readlink -f "${2:?path of the data folder}")
WORK=$(mktemp -d /tmp/dorva-e2e.XXXXXX)
XVFB_PID=
GAME_PID=
WATCH_PID=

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
    [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null
    [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null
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

# start_game DIR SIZE [ARGS...]: the program in data folder DIR with the
# command line ARGS, its stderr in $WORK/stderr, killed by a watchdog after
# WATCHDOG seconds (default 90) should a script lose its way; waits for its
# SIZE (WxH) window (WID), focuses it and parks the pointer in its corner.
start_game() {
    local dir=$1 size=$2
    shift 2
    (cd "$dir" && exec "$DORVA" "$@") 2>"$WORK/stderr" &
    GAME_PID=$!
    # The watchdog takes its sleep with it when it is stopped.
    bash -c 'sleep '"${WATCHDOG:-90}"' & s=$!; trap "kill $s; exit" TERM; wait $s; kill -9 '"$GAME_PID" >/dev/null 2>&1 &
    WATCH_PID=$!
    wait_for_window "$GAME_PID" "$size" "$WORK/stderr" "start at $size"
    read -r DRIVE_W DRIVE_H <<<"${size/x/ }"
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    park_pointer
    settle
}

# ends_with_zero CONTEXT: waits for the program to end; fails unless its
# status is 0.
ends_with_zero() {
    local status
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    [ -n "${WATCH_PID:-}" ] && kill "$WATCH_PID" 2>/dev/null
    WATCH_PID=
    release_keys
    [ "$status" -eq 0 ] || fail "$1: status $status, expected 0; stderr: $(cat "$WORK/stderr")"
}

# --- looking at the window -------------------------------------------------
# Positions are in the 640x480 design, scaled to the window (DRIVE_W x
# DRIVE_H, set by start_game).
DRIVE_W=640 DRIVE_H=480

# The colour of one pixel of the window, as RRGGBB.
# Every look at the window goes through grab: a window that has just gone
# would keep import waiting for ever.
grab() {
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    timeout 5 import -window "$WID" "$@" 2>/dev/null
}
pixel() {
    grab -crop "1x1+$(($1 * DRIVE_W / 640))+$(($2 * DRIVE_H / 480))" -depth 8 txt:- |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}
# Whether pixel X Y is near colour RRGGBB (a 16-bit screen rounds).
near() {
    local got i a b
    got=$(pixel "$1" "$2")
    [ ${#got} -eq 6 ] || return 1
    for i in 0 2 4; do
        a=$((16#${got:i:2})) b=$((16#${3:i:2}))
        [ $((a > b ? a - b : b - a)) -le 8 ] || return 1
    done
}
# A checksum of the whole window, or of a rectangle of it (W H X Y, pixels).
# xwd is a plain X client, many times quicker than import: the waits below
# look often.
screen_sum() {
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    timeout 5 xwd -silent -id "$WID" 2>/dev/null | md5sum | cut -d' ' -f1
}
area() {
    grab -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
park_pointer() { xdotool mousemove --window "$WID" $((DRIVE_W - 10)) $((DRIVE_H - 10)); }

# --- waiting on what a step means ------------------------------------------
# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# false when it has not within SECONDS.
wait_until() {
    local limit=$(( $1 * 10 )) i
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}
# settle [SECONDS]: waits until the window's picture has stopped changing
# (alike in STILL_LOOKS looks 0.2 s apart, default 2), at most SECONDS
# (default 10); a screen still moving then is left to the script's own
# checks. A scene whose animations rest for a moment needs more looks.
settle() {
    local limit=$(( ${1:-10} * 5 )) need=$(( ${STILL_LOOKS:-2} - 1 )) alike=0 prev cur i
    prev=$(screen_sum)
    for ((i = 0; i < limit; i++)); do
        kill -0 "$GAME_PID" 2>/dev/null || return 0
        sleep 0.2
        cur=$(screen_sum)
        if [ "$cur" = "$prev" ]; then
            alike=$((alike + 1))
            [ "$alike" -ge "$need" ] && return 0
        else
            alike=0
        fi
        prev=$cur
    done
    return 0
}
changed_from() { ! kill -0 "$GAME_PID" 2>/dev/null || [ "$(screen_sum)" != "$1" ]; }
# key KEY...: sends the keys to the window, waits (at most 2 s) for the
# picture to change and then for it to settle.
key() {
    local before
    before=$(screen_sum)
    # A key that ends the program may leave no window to send its release to.
    xdotool key --clearmodifiers --window "$WID" "$@" 2>/dev/null
    wait_until 2 changed_from "$before" || true
    settle
}
# Types TEXT into the window and waits for it to show.
type_text() {
    local before
    before=$(screen_sum)
    xdotool type --window "$WID" --delay 40 "$1"
    wait_until 2 changed_from "$before" || true
    settle
}

# Sends key $2 (xdotool name) to window $1 and waits for the game (process
# GAME_PID) to end; sets STATUS.
send_key_and_wait() {
    settle 3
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

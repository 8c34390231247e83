#!/usr/bin/env bash
# First run with no files: the title page, Enter to the main menu, F10 with
# no name gives a message, Escape and yes end with status 0 and write the
# last-user file with the default record; the next start shows the name
# typed before, and a game started there ends in the main menu again.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

game=$(copy_data)
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$game/config.ini"
last="$game/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
rm -f "$last" "$game/DATA/USERS.VQX"

# A game left running when the script fails is killed before the X server
# goes (a program whose display vanishes can hang in its exit).
WATCH_PID=
trap 'kill -9 $GAME_PID 2>/dev/null; kill $WATCH_PID 2>/dev/null; cleanup' EXIT

# Starts the game without arguments and waits for its 640x480 window (WID).
start() {
    (cd "$game" && exec "$DORVA") 2>"$WORK/stderr" &
    GAME_PID=$!
    # A watchdog that takes its sleep with it when it is stopped.
    bash -c 'sleep 60 & s=$!; trap "kill $s; exit" TERM; wait $s; kill -9 '"$GAME_PID" >/dev/null 2>&1 &
    WATCH_PID=$!
    WID=""
    local tries candidate geometry
    for tries in $(seq 160); do
        for candidate in $(xdotool search --classname dorva 2>/dev/null | tac); do
            geometry=$(xwininfo -id "$candidate" 2>/dev/null |
                awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
            if [ "$geometry" = 640x480 ]; then WID=$candidate; break 2; fi
        done
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.25
    done
    [ -n "$WID" ] || fail "no window; stderr: $(cat "$WORK/stderr")"
    sleep 0.7
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    xdotool mousemove --window "$WID" 630 470
}
key() {
    xdotool key --clearmodifiers --window "$WID" "$@"
    sleep 0.4
}
# The colour of one pixel of the window, as RRGGBB.
pixel() {
    import -window "$WID" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}
# Whether pixel X Y is colour RRGGBB (within the rounding of a 16-bit screen).
is_colour() {
    local got
    got=$(pixel "$1" "$2")
    /usr/bin/python3 -c "import sys; a, b = sys.argv[1], sys.argv[2]
sys.exit(0 if len(a) == 6 and all(abs(int(a[i:i+2], 16) - int(b[i:i+2], 16)) <= 8 for i in (0, 2, 4)) else 1)" "$got" "$3"
}
# A checksum of a rectangle of the window (W H X Y).
area() {
    import -window "$WID" -crop "$1x$2+$3+$4" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
ends_with_zero() {
    local status
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    kill "$WATCH_PID" 2>/dev/null
    WATCH_PID=
    [ "$status" -eq 0 ] || fail "$1: status $status, expected 0; stderr: $(cat "$WORK/stderr")"
}

# --- first run ---------------------------------------------------------------
start
is_colour 3 3 007FFF || fail "title page: no menu background at the edge ($(pixel 3 3))"
is_colour 110 64 BFBFBF || fail "title page: dialog face expected at 110,64 ($(pixel 110 64))"
key Return
is_colour 110 64 000000 || fail "main menu: the name line expected at 110,64 ($(pixel 110 64))"
before=$(area 240 80 150 200)
key F10
after=$(area 240 80 150 200)
[ "$before" != "$after" ] || fail "F10 with no name showed no message"
key Return
[ "$(area 240 80 150 200)" = "$before" ] || fail "the message did not close"
key Escape
key y
ends_with_zero "first run"

[ -f "$last" ] || fail "no last-user file written"
/usr/bin/python3 - "$last" <<'PY' || fail "last-user file: not the default record"
import struct, sys
b = open(sys.argv[1], "rb").read()
assert len(b) == 184, len(b)
assert b[:20] == bytes(20), b[:20]
assert struct.unpack_from("<I", b, 20)[0] == 160
s = b[24:]
assert s[4:7] == b"\x01\x01\x01", s[4:7]            # speech, effects, music on
level, count = struct.unpack_from("<ii", s, 28)
assert (level, count) == (1, 10), (level, count)
PY

# --- second run: a name typed in ------------------------------------------
start
key Return
key n
xdotool type --window "$WID" --delay 80 "Anna"
sleep 0.4
typed=$(area 240 44 90 28)
key Escape
key y
ends_with_zero "second run"
head -c 4 "$last" | grep -q '^Anna$' || fail "the name did not reach the last-user file"

# --- third run: the name is shown again; a game and back --------------------
start
key Return
key n
key End
[ "$(area 240 44 90 28)" = "$typed" ] || fail "the name line does not show the name again"
menu=$(area 240 80 150 200)
key F10                # level 1: the stretch of the line first
[ "$(area 240 80 150 200)" != "$menu" ] || fail "F10 at level 1 showed no level dialog"
key F10                # the game
sleep 1
is_colour 110 64 000000 && fail "F10 in the level dialog did not start the game"
key Escape             # the exit question
key Return             # yes (focused first)
sleep 0.6
is_colour 110 64 000000 || fail "the game did not end in the main menu ($(pixel 110 64))"
key Escape
key y
ends_with_zero "third run"
head -c 4 "$last" | grep -q '^Anna$' || fail "the name did not survive the game"
echo "PASS"

#!/usr/bin/env bash
# The configured resolution gives a window of that size; Ctrl+Q ends the
# program normally.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

game=$(copy_data)
printf '[global]\r\nRESOLUTION=800X600\r\nFULLSCREEN=0\r\n' >"$game/config.ini"

(cd "$game" && exec timeout 30 "$DORVA") 2>"$WORK/stderr" &
GAME_PID=$!

wid=$(timeout 15 xdotool search --sync --classname dorva 2>/dev/null | head -n1)
[ -n "$wid" ] || fail "no window appeared; stderr: $(cat "$WORK/stderr")"
geometry=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "800x600" ] || fail "window is $geometry, expected 800x600"

# Give the loop a moment to run, then quit with the keyboard.
sleep 0.5
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool mousemove --window "$wid" 400 300
xdotool key --clearmodifiers ctrl+q
wait "$GAME_PID"
status=$?
GAME_PID=
[ "$status" -eq 0 ] || fail "after Ctrl+Q: status $status, expected 0; stderr: $(cat "$WORK/stderr")"

echo "PASS"

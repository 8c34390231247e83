#!/usr/bin/env bash
# A name typed with a dead key (acute, then e) reaches the last-user file as
# the Latin-1 letter: the input method the program opens while SDL starts
# still composes every Latin-1 letter. The keyboard layout is switched to
# one with dead keys for the run and put back afterwards.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/drive.bash"
need_full_data
need_display
command -v setxkbmap >/dev/null || { echo "SKIP: no setxkbmap"; exit 0; }

read -r LAYOUT VARIANT < <(setxkbmap -query | awk '$1 == "layout:" {l=$2} $1 == "variant:" {v=$2} END {print l, v}')
restore_layout() {
    setxkbmap -layout "${LAYOUT:-us}" ${VARIANT:+-variant "$VARIANT"} 2>/dev/null
}
trap 'kill -9 $GAME_PID 2>/dev/null; restore_layout; cleanup' EXIT
drive_start 640x480 AUDIO=0
# Set once the program is connected: an X server that resets when its last
# client leaves would otherwise drop the layout before the program starts.
setxkbmap -layout us -variant intl || fail "setxkbmap could not set a layout with dead keys"
sleep 0.5
last="$GAME/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
key Return
key n
xdotool type --window "$WID" --delay 80 "Ren"
key dead_acute e
key Escape
key y
wait "$GAME_PID"
status=$?
GAME_PID=
[ "$status" -eq 0 ] || fail "status $status; stderr: $(cat "$WORK/stderr")"
[ "$(head -c 4 "$last" | od -An -tx1 | tr -d ' ')" = 52656ee9 ] ||
    fail "the name is not \"Ren\" and e acute: $(head -c 8 "$last" | od -An -c)"

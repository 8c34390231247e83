#!/usr/bin/env bash
# A name typed with a dead key (acute, then e) reaches the last-user file as
# the Latin-1 letter: the input method the program opens while SDL starts
# still composes every Latin-1 letter. The keyboard layout is switched to
# one with dead keys for the run and put back afterwards.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display
command -v setxkbmap >/dev/null || { echo "SKIP: no setxkbmap"; exit 0; }

read -r LAYOUT VARIANT < <(setxkbmap -query | awk '$1 == "layout:" {l=$2} $1 == "variant:" {v=$2} END {print l, v}')
restore_layout() {
    setxkbmap -layout "${LAYOUT:-us}" ${VARIANT:+-variant "$VARIANT"} 2>/dev/null
}
trap 'restore_layout; cleanup' EXIT
GAME=$(copy_data)
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$GAME/config.ini"
WATCHDOG=60 start_game "$GAME" 640x480
# Set once the program is connected: an X server that resets when its last
# client leaves would otherwise drop the layout before the program starts.
setxkbmap -layout us -variant intl || fail "setxkbmap could not set a layout with dead keys"
sleep 0.5   # the program takes the new layout from the server's notice, which nothing on screen shows
last="$GAME/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
key Return
key n
type_text "Ren"
key dead_acute e
key Escape
key y
ends_with_zero "dead keys"
[ "$(head -c 4 "$last" | od -An -tx1 | tr -d ' ')" = 52656ee9 ] ||
    fail "the name is not \"Ren\" and e acute: $(head -c 8 "$last" | od -An -c)"

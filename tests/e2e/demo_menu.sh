#!/usr/bin/env bash
# The guided lesson from the main menu: F3 with all families chosen and F10
# start it; it runs for 16 s with the screen changing (the help messages
# closed with Enter as they come), Esc and yes return to the main menu. The
# journal is untouched and the record saved when the program ends is the one
# saved by a run without the lesson.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

game=$(copy_data)
# The screens are recognised by the classic look's pixels.
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\nTHEME=classic\n' >"$game/config.ini"
last="$game/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
rm -f "$last" "$game/DATA/USERS.VQX"

WATCHDOG=180
start() { start_game "$game" 640x480; }
journal_sum() {
    if [ -f "$game/DATA/USERS.DAT" ]; then md5sum <"$game/DATA/USERS.DAT"; else echo none; fi
}

# A run without the lesson: the record the menu saves at the end.
start
key Return
key Escape
key y
ends_with_zero "plain run"
[ -f "$last" ] || fail "no last-user file written"
plain=$(md5sum <"$last")
journal=$(journal_sum)

start
key Return                   # the main menu
[ "$(pixel 110 64)" = 000000 ] || fail "no main menu ($(pixel 110 64))"
key F3                       # the families, all three chosen by default
key F10                      # the lesson
[ "$(pixel 110 64)" = 000000 ] && fail "F3 and F10 did not start the lesson"
declare -A seen
# The lesson moves on by itself, so here time sets the pace, not a still
# screen: 1.6 s between the Enters that close its help messages.
for i in $(seq 10); do
    seen[$(screen_sum)]=1
    xdotool key --clearmodifiers --window "$WID" Return
    sleep 1.6
done
[ "${#seen[@]}" -ge 4 ] || fail "the screen changed only ${#seen[@]} times in 16 s"
# Esc asks whether to leave; when a help message of the lesson is open at
# that moment, Esc closes it instead and 'y' does nothing: ask again.
# Escape is not left to settle: the lesson would go on to its next message.
for attempt in 1 2 3 4 5 6; do
    before=$(screen_sum)
    xdotool key --clearmodifiers --window "$WID" Escape
    wait_until 2 changed_from "$before"
    key y
    [ "$(pixel 110 64)" = 000000 ] && break
done
[ "$(pixel 110 64)" = 000000 ] || fail "the lesson did not end in the main menu ($(pixel 110 64))"
key Escape
key y
ends_with_zero "lesson run"
[ "$(md5sum <"$last")" = "$plain" ] || fail "the record saved after the lesson differs from the pupil's"
[ "$(journal_sum)" = "$journal" ] || fail "the lesson wrote to the journal"
echo "PASS"

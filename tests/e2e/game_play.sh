#!/usr/bin/env bash
# A child named on the command line plays: the game starts directly, a
# level-2 addition is walked to its result with the arrow keys and confirmed
# with Enter, the next exercise is left with Esc and yes. The journal then
# holds the start, the exercise, the answer and the exit.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display
MKPROFILE=$(dirname "$DORVA")/tests/e2e_mkprofile
READJOURNAL=$(dirname "$DORVA")/tests/e2e_journal
[ -x "$MKPROFILE" ] || fail "no $MKPROFILE"

game=$(copy_data)
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$game/config.ini"
"$MKPROFILE" "$game" Anna level=2 ops=10000 max=20 step=3 exercises=3 log=1 music=0 ||
    fail "cannot store the profile"

# Another pupil was the last one in the main menu: after Anna's game the menu
# must come back with Anna, or its next game would store Otto's settings.
last="$game/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
{ printf 'Otto'; head -c 16 /dev/zero; printf '\240\0\0\0'; head -c 160 /dev/zero; } >"$last"

WATCHDOG=60 start_game "$game" 640x480 Anna

# The exercise is "a + b"; b <= 3: three steps to the right reach at most
# a + 3, so step right b times. The exercise line is read from the journal.
line=$("$READJOURNAL" "$game/DATA/USERS.DAT" | awk -F'\t' '$1 == 4 {print $2}' | head -1)
[ -n "$line" ] || fail "no exercise in the journal: $("$READJOURNAL" "$game/DATA/USERS.DAT")"
b=$(awk '{print $3}' <<<"$line")
c=$(awk '{print $5}' <<<"$line")
# Each key waits for the screen to settle: a jump, the success leap and the
# continue dialog. The animal rests for moments within its leaps: the screen
# must be still for a second.
STILL_LOOKS=6
for i in $(seq "$b"); do key Right; done
key Return             # success leap, then the continue dialog
key space              # next exercise
key Escape             # the exit question
key y                  # yes (no is the default)
# Leaving the game goes back to the main menu when there is one; without it
# the program ends. Either way Ctrl+Q ends what is left.
still_running() { kill -0 "$GAME_PID" 2>/dev/null; }
wait_until 5 eval '! still_running' || xdotool key --clearmodifiers --window "$WID" ctrl+q
ends_with_zero "Anna's game"

records=$("$READJOURNAL" "$game/DATA/USERS.DAT")
kinds=$(awk -F'\t' '{printf "%s ", $1}' <<<"$records")
[ "$kinds" = "1 2 3 4 7 8 4 0 " ] || fail "journal kinds: $kinds; records:
$records"
answer=$(awk -F'\t' '$1 == 7 {print $2}' <<<"$records")
[ "$answer" = "$c" ] || fail "answer $answer, expected $c ($line)"
level=$(awk -F'\t' '$1 == 3 {print $2}' <<<"$records")
[ "$level" = "2" ] || fail "level record $level"
[ "$(head -c 4 "$last")" = Anna ] || fail "the main menu after the game holds $(head -c 20 "$last" | tr -d '\0')"
echo "PASS"

#!/usr/bin/env bash
# The guided lesson from the main menu: F3 with all families chosen and F10
# start it; it runs for 20 s with the screen changing (the help messages
# closed with Enter as they come), Esc and yes return to the main menu. The
# journal is untouched and the record saved when the program ends is the one
# saved by a run without the lesson.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

game=$(copy_data)
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$game/config.ini"
last="$game/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
rm -f "$last" "$game/DATA/USERS.VQX"

WATCH_PID=
trap 'kill -9 $GAME_PID 2>/dev/null; kill $WATCH_PID 2>/dev/null; cleanup' EXIT

start() {
    (cd "$game" && exec "$DORVA") 2>"$WORK/stderr" &
    GAME_PID=$!
    bash -c 'sleep 90 & s=$!; trap "kill $s; exit" TERM; wait $s; kill -9 '"$GAME_PID" >/dev/null 2>&1 &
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
    xdotool key --clearmodifiers --window "$WID" "$1"
    sleep "${2:-0.4}"
}
pixel() {
    import -window "$WID" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}
screen_sum() {
    import -window "$WID" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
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
sleep 1
[ "$(pixel 110 64)" = 000000 ] && fail "F3 and F10 did not start the lesson"
declare -A seen
for i in $(seq 10); do
    seen[$(screen_sum)]=1
    key Return 1.6           # closes the help message of the moment
done
[ "${#seen[@]}" -ge 4 ] || fail "the screen changed only ${#seen[@]} times in 20 s"
# Esc asks whether to leave; when a help message of the lesson is open at
# that moment, Esc closes it instead and 'y' does nothing: ask again.
for attempt in 1 2 3; do
    key Escape
    key y 0.8
    [ "$(pixel 110 64)" = 000000 ] && break
done
[ "$(pixel 110 64)" = 000000 ] || fail "the lesson did not end in the main menu ($(pixel 110 64))"
key Escape
key y
ends_with_zero "lesson run"
[ "$(md5sum <"$last")" = "$plain" ] || fail "the record saved after the lesson differs from the pupil's"
[ "$(journal_sum)" = "$journal" ] || fail "the lesson wrote to the journal"
echo "PASS"

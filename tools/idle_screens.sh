#!/usr/bin/env bash
# The program's CPU use while nobody touches it, screen by screen: one start
# of the real program under Xvfb at 1024x768, driven by xdotool to each screen
# a teacher or a child can leave it on (title page, main menu, each dialog of
# the main menu, the help pages, the results, a game waiting for its answer,
# a paused game), where it is left alone for SECONDS (default 10) while its
# CPU time is read from /proc. The lesson moves all the time by design; its
# figure is given apart, as the cost of a moving screen.
#
# Prints one line per screen (CPU in % of one core, of the whole program and
# of its main loop alone) and keeps a picture of
# each screen in OUTDIR (default build/idle) to check that the screen was
# really reached. Fails when a still screen uses more than 1 % of one core.
#
# Usage: tools/idle_screens.sh [SECONDS] [OUTDIR]
# Needs build/dorva and build/gamedata (BUILD_DIR to use another build).
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_EACH=${1:-10}
BUILD=${BUILD_DIR:-build}
OUTDIR=${2:-$ROOT/$BUILD/idle}
LIMIT=1.0
[ -x "$BUILD/dorva" ] && [ -f "$BUILD/gamedata/resource.bin" ] || { echo "build first: scripts/build.sh"; exit 2; }
source "$ROOT/tests/e2e/lib/common.bash" "$BUILD/dorva" "$BUILD/gamedata"
KEY_PAUSE=0.7
source "$ROOT/tests/e2e/lib/drive.bash"
trap '[ -n "$GAME_PID" ] && kill -9 $GAME_PID 2>/dev/null; cleanup' EXIT
need_display
export SDL_AUDIODRIVER=dummy
mkdir -p "$OUTDIR"

drive_start 1024x768
LOST=$OUTDIR/lost.png
# CPU ticks of the whole program, and of its main thread alone (the loop;
# the rest is the sound mixer's thread, busy while music plays).
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
loop_ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/task/$GAME_PID/stat"; }
HZ=$(getconf CLK_TCK)
WORST=0 WORST_AT=""
# measure NAME [moving]: the picture, then the CPU over SECONDS_EACH.
measure() {
    local name=$1 moving=${2:-} t0 t1 l0 l1 w0 w1 pct loop
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended before '$name'; stderr: $(cat "$WORK/stderr")"
    sleep 2   # what the screen starts by itself (a picture coming in, speech) is not idling
    import -window "$WID" "$OUTDIR/${name// /-}.png" 2>/dev/null
    t0=$(ticks) l0=$(loop_ticks) w0=$(date +%s%N)
    sleep "$SECONDS_EACH"
    t1=$(ticks) l1=$(loop_ticks) w1=$(date +%s%N)
    pct=$(awk -v t=$((t1 - t0)) -v hz="$HZ" -v ns=$((w1 - w0)) 'BEGIN {printf "%.2f", 100 * t / hz / (ns / 1e9)}')
    loop=$(awk -v t=$((l1 - l0)) -v hz="$HZ" -v ns=$((w1 - w0)) 'BEGIN {printf "%.2f", 100 * t / hz / (ns / 1e9)}')
    printf '%-34s %6s %%   (loop %s %%)%s\n' "$name" "$pct" "$loop" "${moving:+  (moves by design)}"
    if [ -z "$moving" ] && awk -v p="$pct" -v w="$WORST" 'BEGIN {exit !(p > w)}'; then
        WORST=$pct WORST_AT=$name
    fi
}

measure "title page"
key Return
measure "main menu"
key n
xdotool type --window "$WID" --delay 60 "Idle"
key Tab
measure "main menu with a pupil's name"
for dialog in F6 F7 F8; do
    key "$dialog"
    measure "main menu, dialog $dialog"
    to_main_menu "$LOST"
done
key F1
measure "help pages"
to_main_menu "$LOST"
key F9                         # the results menu; Enter shows the pupil's report
measure "results menu"
key Return
sleep 1
measure "results, the report"
to_main_menu "$LOST"
key F3                         # the lesson's dialog; F10 plays it
key F10
sleep 3
in_game || fail "the lesson did not start"
measure "lesson" moving
to_main_menu "$LOST"
click 63 271                   # level 2, the second round button of the left column
key F10
sleep 6                        # the exercise is read aloud first
in_game || fail "the game did not start"
measure "game, waiting for the answer"
key Pause
measure "game, paused"
key Pause
key Escape
measure "game, asking whether to stop"
key y
sleep 2
on_main_menu || fail "the game did not end on yes"
measure "main menu after a game"

xdotool key --clearmodifiers --window "$WID" ctrl+q
wait "$GAME_PID"
STATUS=$?
GAME_PID=
release_keys
[ "$STATUS" -eq 0 ] || fail "the program ended with status $STATUS; stderr: $(cat "$WORK/stderr")"
echo "highest on a still screen: $WORST % ($WORST_AT); limit $LIMIT %; pictures in $OUTDIR"
awk -v w="$WORST" -v l="$LIMIT" 'BEGIN {exit !(w <= l)}' || fail "a still screen used more than $LIMIT % of one core"

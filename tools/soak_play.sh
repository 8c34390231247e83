#!/usr/bin/env bash
# Long scripted play of the real program under Xvfb: one start, then rounds
# through the main menu and its dialogs and a game at each of the four levels
# (a step, a pause, an answer, Escape and yes), driven by xdotool, until the
# time is up; then Ctrl+Q.
#
# Every 30 s it samples the program's resident memory, open file handles,
# threads and child processes into a table. At the end it checks:
#   - resident memory grew by at most 1 MiB from the sample at five minutes
#     (or at a third of the run, when shorter) to the end;
#   - the open handles at the end are no more than at that sample;
#   - the program ended with status 0 and left no process behind;
#   - the stored files (users file, journal) read back whole.
#
# Usage: tools/soak_play.sh [MINUTES] [OUTPUT.tsv]      (default 60 minutes)
# Needs build/dorva and build/gamedata (BUILD_DIR to use another build).
# Not part of the test suite: it runs for an hour.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
MINUTES=${1:-60}
BUILD=${BUILD_DIR:-build}
OUT=${2:-$ROOT/$BUILD/soak.tsv}
[ -x "$BUILD/dorva" ] && [ -f "$BUILD/gamedata/resource.bin" ] || { echo "build first: scripts/build.sh"; exit 2; }
source "$ROOT/tests/e2e/lib/common.bash" "$BUILD/dorva" "$BUILD/gamedata"
source "$ROOT/tests/e2e/lib/drive.bash"
trap '[ -n "$GAME_PID" ] && kill -9 $GAME_PID 2>/dev/null; cleanup' EXIT
need_display
export SDL_AUDIODRIVER=dummy

drive_start 640x480 AUDIO=0

kids_of() { ps -o pid= --ppid "$1" 2>/dev/null | tr -s ' \n' ' '; }
SEEN_KIDS=""
sample() {
    local t=$1 rss fds threads kids
    rss=$(awk '/^VmRSS:/ {print $2}' /proc/$GAME_PID/status 2>/dev/null)
    threads=$(awk '/^Threads:/ {print $2}' /proc/$GAME_PID/status 2>/dev/null)
    fds=$(ls /proc/$GAME_PID/fd 2>/dev/null | wc -l)
    kids=$(kids_of "$GAME_PID")
    SEEN_KIDS="$SEEN_KIDS $kids"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$t" "$ROUNDS" "${rss:-0}" "$fds" "${threads:-0}" "$(wc -w <<<"$kids")" >>"$OUT"
}

# One round through the menus and a game at each level; left on the main
# menu.
GAMES=0 NOGAME=0 LEFT=0
round() {
    on_main_menu || key Return    # the title page, the first time
    to_main_menu "${OUT%.*}-lost.png"
    key n
    xdotool type --window "$WID" --delay 60 "Soak$((ROUNDS % 3))"
    key Tab
    for dialog in F8 F6 F7; do
        key "$dialog"
        sleep 0.5
        key Escape
        to_main_menu "${OUT%.*}-lost.png"
    done
    key Escape                    # the question whether to stop: no
    key n
    to_main_menu "${OUT%.*}-lost.png"
    for level in 1 2 3 4; do
        play_level "$level"
    done
}

# One game at LEVEL (1-4) from the main menu: a step, a pause and on again,
# an answer (the animal jumps, or the game ends after it), then Escape and
# yes to leave when the game still runs; left on the main menu.
play_level() {
    local level=$1 i
    # The level's round button in the menu's left column.
    click 63 $((211 + 60 * (level - 1)))
    key F10
    sleep 1
    # Level 1 first asks for the stretch of the line; its own F10 starts.
    in_game || key F10
    for i in 1 2 3 4 5 6; do
        in_game && break
        sleep 0.5
    done
    if ! in_game; then
        NOGAME=$((NOGAME + 1))
        to_main_menu "${OUT%.*}-lost.png"
        return
    fi
    GAMES=$((GAMES + 1))
    sleep 1
    key Right
    sleep 1
    key Pause                     # paused and on again
    key Pause
    if [ "$level" -eq 4 ]; then
        xdotool type --window "$WID" --delay 100 "7"
    fi
    key Return                    # the answer
    sleep 2.5
    if in_game; then
        key Escape                # the question whether to stop: yes
        key y
        sleep 1.5
        LEFT=$((LEFT + 1))
    fi
    to_main_menu "${OUT%.*}-lost.png"
}

printf 'seconds\trounds\trss_kib\tfds\tthreads\tchildren\n' >"$OUT"
ROUNDS=0
T0=$(date +%s)
END=$((T0 + MINUTES * 60))
NEXT_SAMPLE=$T0
while [ "$(date +%s)" -lt "$END" ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended during round $ROUNDS; stderr: $(cat "$WORK/stderr")"
    if [ "$(date +%s)" -ge "$NEXT_SAMPLE" ]; then
        sample $(($(date +%s) - T0))
        NEXT_SAMPLE=$((NEXT_SAMPLE + 30))
    fi
    round
    ROUNDS=$((ROUNDS + 1))
done
sample $(($(date +%s) - T0))

xdotool windowfocus --sync "$WID" 2>/dev/null || true
xdotool key --clearmodifiers --window "$WID" ctrl+q
wait "$GAME_PID"
STATUS=$?
GAME_PID=
sleep 0.5
left=""
for k in $SEEN_KIDS; do kill -0 "$k" 2>/dev/null && left="$left $k"; done

# The figures: the sample at five minutes (a third of a shorter run) against the last.
BASE_AT=$((MINUTES * 60 >= 900 ? 300 : MINUTES * 20))
read -r base_t base_rss base_fds < <(awk -F'\t' -v at="$BASE_AT" 'NR > 1 && $1 >= at {print $1, $3, $4; exit}' "$OUT")
read -r last_t last_rss last_fds < <(tail -1 "$OUT" | awk -F'\t' '{print $1, $3, $4}')
read -r first_rss max_rss max_fds max_threads < <(awk -F'\t' 'NR == 2 {f = $3} NR > 1 {if ($3 > m) m = $3; if ($4 > d) d = $4; if ($5 > t) t = $5}
    END {print f, m, d, t}' "$OUT")
growth=$((last_rss - base_rss))
echo "rounds $ROUNDS (games $GAMES, left with Escape $LEFT, not started $NOGAME, recoveries $RECOVERIES) in $((last_t / 60)) min; samples in $OUT"
echo "RSS: $((first_rss)) KiB at start, $base_rss KiB at ${base_t}s, $last_rss KiB at ${last_t}s (growth $growth KiB), max $max_rss KiB"
echo "open handles: $base_fds at ${base_t}s, $last_fds at the end, max $max_fds; threads max $max_threads"
echo "exit status $STATUS; processes left behind: ${left:-none}"

bad=0
[ "$growth" -le 1024 ] || { echo "FAIL: resident memory grew by $growth KiB"; bad=1; }
[ "$last_fds" -le "$base_fds" ] || { echo "FAIL: open handles grew from $base_fds to $last_fds"; bad=1; }
[ "$STATUS" -eq 0 ] || { echo "FAIL: exit status $STATUS; stderr: $(cat "$WORK/stderr")"; bad=1; }
[ -z "$left" ] || { echo "FAIL: processes left behind:$left"; bad=1; }
if [ -f "$GAME/DATA/USERS.VQX" ]; then
    /usr/bin/python3 - "$GAME/DATA" <<'PY' || { echo "FAIL: a stored file is not whole"; bad=1; }
import os, struct, sys
folder = sys.argv[1]
users = open(folder + "/USERS.VQX", "rb").read()
assert users[:4] == b"VQX\x1a" and len(users) == 8 + struct.unpack("<i", users[4:8])[0] * 188, "users file"
if os.path.exists(folder + "/USERS.DAT"):
    j = open(folder + "/USERS.DAT", "rb").read()
    assert j[:4] == b"DAT\x1a", "journal"
    at = 4
    while at < len(j):
        at += 12 + struct.unpack("<i", j[at + 8:at + 12])[0]
    assert at == len(j), "journal"
PY
fi
[ $bad -eq 0 ] && echo "PASS"
exit $bad

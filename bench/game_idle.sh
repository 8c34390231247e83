#!/usr/bin/env bash
# Processor time of the running game under Xvfb: while an exercise waits for
# the child, and while the animal jumps to and fro without a break (a move
# every 1.2 s, the line scrolling now and then). Prints the share of one core
# each took over SECONDS seconds.
#   bench/game_idle.sh BUILD_DIR [SECONDS]
set -euo pipefail
BUILD=$(readlink -f "${1:-build}")
SECONDS_TO_MEASURE=${2:-30}
WORK=$(mktemp -d)
GAME=
XVFB=
# The program goes before its display: one whose display vanishes does not
# end by itself.
stop() {
    [ -n "$GAME" ] && kill -9 "$GAME" 2>/dev/null && wait "$GAME" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap stop EXIT
for n in $(seq 191 240); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB=$!
    export DISPLAY=":$n"
    break
done
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
sleep 1
cp -a "$BUILD/gamedata" "$WORK/game"
printf '[global]\nRESOLUTION=800x600\nFULLSCREEN=0\nAUDIO=0\n' >"$WORK/game/config.ini"
# A wide range and many exercises: the child never reaches an end.
"$BUILD/tests/e2e_mkprofile" "$WORK/game" Anna level=2 ops=10000 max=100 step=3 exercises=50 music=0 >/dev/null
(cd "$WORK/game" && exec "$BUILD/dorva" Anna) 2>"$WORK/stderr" &
GAME=$!
WID=
for _ in $(seq 120); do
    WID=$(xdotool search --classname dorva 2>/dev/null | tail -1 || true)
    [ -n "$WID" ] && break
    sleep 0.25
done
[ -n "$WID" ] || { echo "no window: $(cat "$WORK/stderr")"; exit 1; }
sleep 3
# Ticks of processor time (user + system) the program has used so far.
ticks() { awk '{print $14 + $15}' "/proc/$GAME/stat"; }
share() {
    awk -v t="$1" -v hz="$(getconf CLK_TCK)" -v s="$SECONDS_TO_MEASURE" \
        'BEGIN {printf "%.2f %% of one core", 100 * t / hz / s}'
}
before=$(ticks)
sleep "$SECONDS_TO_MEASURE"
echo "exercise waiting for the child:  $(share $(($(ticks) - before)))"
# Right turns or jumps right, Left turns or jumps left: two of each keep the
# animal near where it began.
keys=(Right Right Left Left)
before=$(ticks)
end=$((SECONDS + SECONDS_TO_MEASURE))
i=0
while [ "$SECONDS" -lt "$end" ]; do
    xdotool key --clearmodifiers --window "$WID" "${keys[$((i % 4))]}"
    i=$((i + 1))
    sleep 1.2
done
echo "animal jumping without a break:  $(share $(($(ticks) - before)))"
[ -n "${SHOT:-}" ] && import -window "$WID" "$SHOT"
exit 0

#!/usr/bin/env bash
# Processor time of the running program while nobody touches it, under Xvfb:
# on the main menu, and in the switch test with switches on (keyboard, one
# switch: the automatic step runs and the lamps are redrawn every second).
# Prints the share of one core each took over SECONDS seconds.
#   bench/switch_idle.sh BUILD_DIR [SECONDS]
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
for n in $(seq 141 190); do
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
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$WORK/game/config.ini"
(cd "$WORK/game" && exec "$BUILD/dorva") 2>"$WORK/stderr" &
GAME=$!
WID=
for _ in $(seq 120); do
    WID=$(xdotool search --classname dorva 2>/dev/null | tail -1 || true)
    [ -n "$WID" ] && break
    sleep 0.25
done
[ -n "$WID" ] || { echo "no window: $(cat "$WORK/stderr")"; exit 1; }
sleep 1
key() { xdotool key --clearmodifiers --window "$WID" "$@"; sleep 0.5; }
# Ticks of processor time (user + system) the program has used so far.
ticks() { awk '{print $14 + $15}' "/proc/$GAME/stat"; }
measure() {
    sleep 2
    local before after
    before=$(ticks)
    sleep "$SECONDS_TO_MEASURE"
    after=$(ticks)
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$SECONDS_TO_MEASURE" \
        'BEGIN {printf "%.2f %% of one core", 100 * t / hz / s}'
}
key Return   # title page -> main menu
echo "main menu, nothing happens:           $(measure)"
key F6; key u; key F2   # control dialog, switches on, switch test
echo "switch test, one switch scanning:      $(measure)"
[ -n "${SHOT:-}" ] && import -window "$WID" "$SHOT"

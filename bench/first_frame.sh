#!/usr/bin/env bash
# Start-up speed under Xvfb: milliseconds from the start of the process to
# the first frame showing the whole title page, next to Debian's tuxmath
# (an SDL 1.2 program) to its first mapped window. Needs Xvfb, libx11-dev and
# tuxmath (installed by hand for this measurement only).
#   bench/first_frame.sh BUILD_DIR [RUNS]
set -euo pipefail
BUILD=$(readlink -f "${1:-build}")
RUNS=${2:-7}
WORK=$(mktemp -d)
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/firstframe" "$(dirname "$0")/firstframe.c" -lX11
Xvfb :77 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:77 SDL_AUDIODRIVER=dummy
sleep 1
cp -a "$BUILD/gamedata" "$WORK/game"
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$WORK/game/config.ini"
cd "$WORK/game"
reference=$("$WORK/firstframe" checksum dorva 3000 -- "$BUILD/dorva")
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
ours=$(for i in $(seq "$RUNS"); do "$WORK/firstframe" frame dorva 10000 "$reference" -- "$BUILD/dorva"; done | median)
echo "dorva: whole title page after ${ours} ms (median of $RUNS)"
PATH=$PATH:/usr/games
if command -v tuxmath >/dev/null; then
    theirs=$(for i in $(seq "$RUNS"); do
        HOME=$WORK "$WORK/firstframe" map tuxmath 20000 -- tuxmath --windowed --nosound; done | median)
    echo "tuxmath: first mapped window after ${theirs} ms (median of $RUNS)"
fi

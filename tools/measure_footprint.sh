#!/usr/bin/env bash
# Measures the program's footprint beside a peer program under Xvfb at
# 1024x768, on both SDL 1.2 libraries Debian has: the layer built on SDL2
# (installed) and the classic library (unpacked privately, through
# LD_LIBRARY_PATH; nothing installed is replaced).
#
# For every program and library, the median of RUNS starts (default 3),
# taken in rounds (one start of each in turn):
#   window   start to the first mapped window
#   drawn    start to the first frame equal to the settled screen ("moving"
#            when the screen did not settle within 6 s)
# (both seen from the X server, by tools/footprint_probe.py)
#   RSS/PSS  resident and proportional memory 7 s after start
#   idle     CPU time over 10 s of doing nothing, in % of one core
#
# Usage: tools/measure_footprint.sh [RUNS]
# Needs build/dorva and build/gamedata (built when missing). The peer is
# Debian's tuxmath (in a window, with sound on the dummy driver as the
# program's), installed here when missing; the classic library is
# fetched with apt-get download into build/footprint/.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
RUNS=${1:-3}
BUILD=${BUILD_DIR:-build}
WORK=$ROOT/$BUILD/footprint
mkdir -p "$WORK"
[ -x "$BUILD/dorva" ] && [ -f "$BUILD/gamedata/resource.bin" ] || scripts/build.sh

# The peer, for this measurement only.
PEER=/usr/games/tuxmath
if [ ! -x "$PEER" ]; then
    echo "Installing the peer program (tuxmath) for the measurement"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends tuxmath >/dev/null || exit 1
fi

# The classic SDL 1.2 library and what it needs that is not installed.
CLASSIC=$WORK/classic/usr/lib/x86_64-linux-gnu
if [ ! -e "$CLASSIC/libSDL-1.2.so.0" ]; then
    (cd "$WORK" && apt-get download libsdl1.2debian libcaca0 >/dev/null 2>&1) || { echo "cannot fetch libsdl1.2debian"; exit 1; }
    for deb in "$WORK"/*.deb; do dpkg-deb -x "$deb" "$WORK/classic"; done
fi

# An X server of exactly 1024x768.
for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break 2; sleep 0.1; done
    kill $XVFB 2>/dev/null
done
PID=
trap '[ -n "$PID" ] && kill $PID 2>/dev/null; kill $XVFB 2>/dev/null' EXIT
export SDL_AUDIODRIVER=dummy

GAME=$WORK/game
rm -rf "$GAME" && cp -a "$BUILD/gamedata" "$GAME"
printf '[global]\nRESOLUTION=1024x768\nFULLSCREEN=0\n' >"$GAME/config.ini"
mkdir -p "$WORK/peerhome"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# CPU time of every thread of process $1, in nanoseconds.
cpu_ns() {
    local total=0 t
    for t in /proc/$1/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t" 2>/dev/null || echo 0))); done
    echo $total
}

# measure ENV... -- COMMAND...: one start; prints "window drawn rss pss idle".
measure() {
    local envs=()
    while [ "$1" != "--" ]; do envs+=("$1"); shift; done
    shift
    local probe t0
    t0=$(now_ms)
    probe=$(env "${envs[@]}" python3 "$ROOT/tools/footprint_probe.py" 6 "$@")
    PID=$(awk '$1 == "pid" {print $2}' <<<"$probe")
    local t_window t_drawn
    t_window=$(awk '$1 == "window" {print $2}' <<<"$probe")
    t_drawn=$(awk '$1 == "drawn" {print $2}' <<<"$probe")
    while [ $(($(now_ms) - t0)) -lt 7000 ]; do sleep 0.1; done
    local rss pss a b
    rss=$(awk '/^Rss:/ {print $2}' /proc/$PID/smaps_rollup 2>/dev/null)
    pss=$(awk '/^Pss:/ {print $2}' /proc/$PID/smaps_rollup 2>/dev/null)
    a=$(cpu_ns $PID)
    sleep 10
    b=$(cpu_ns $PID)
    kill $PID 2>/dev/null
    # Not a child of this shell: wait for it to be gone before the next start.
    while kill -0 $PID 2>/dev/null; do sleep 0.1; done
    PID=
    echo "$t_window $t_drawn $((${rss:-0} / 1024)) $((${pss:-0} / 1024)) $(awk -v d=$((b - a)) 'BEGIN {printf "%.2f", d / 1e8}')"
}

# The middle value; "moving" and "-" count as longer than any time.
median() {
    printf '%s\n' "$@" | sed 's/^moving$/999999/; s/^-$/9999999/' | sort -g |
        awk '{v[NR]=$1} END {m=v[int((NR + 1) / 2)]; print m == 999999 ? "moving" : m == 9999999 ? "-" : m}'
}

# The rows, measured in rounds: one start of every row per round, so that a
# slow minute of the machine falls on all of them alike rather than on one
# row's starts.
DORVA=$ROOT/$BUILD/dorva
LABELS=("dorva, SDL2-based layer" "dorva, SDL2-based layer, its OpenGL defaults" "dorva, classic SDL 1.2"
    "tuxmath, SDL2-based layer" "tuxmath, classic SDL 1.2")
start_row() {
    case $1 in
    0) measure -- "$DORVA" ;;
    1) measure SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1 SDL12COMPAT_OPENGL_SCALING=1 -- "$DORVA" ;;
    2) measure LD_LIBRARY_PATH="$CLASSIC" -- "$DORVA" ;;
    3) measure HOME="$WORK/peerhome" -- "$PEER" --windowed ;;
    4) measure HOME="$WORK/peerhome" LD_LIBRARY_PATH="$CLASSIC" -- "$PEER" --windowed ;;
    esac
}
declare -A W D R P C
cd "$GAME"
# A first start that is not counted: the new X server's own first-time work
# then falls on none of the rows.
start_row 0 >/dev/null
for _ in $(seq "$RUNS"); do
    for i in "${!LABELS[@]}"; do
        out=($(start_row "$i"))
        W[$i]+="${out[0]} "; D[$i]+="${out[1]} "; R[$i]+="${out[2]} "; P[$i]+="${out[3]} "; C[$i]+="${out[4]} "
    done
done

printf '%-44s %8s %8s %8s %8s %8s\n' "program, SDL 1.2 library" window drawn RSS PSS idle
for i in "${!LABELS[@]}"; do
    drawn=$(median ${D[$i]})
    printf '%-44s %8s %8s %8s %8s %8s\n' "${LABELS[$i]}" "$(median ${W[$i]}) ms" \
        "$([ "$drawn" = moving ] && echo moving || echo "$drawn ms")" "$(median ${R[$i]}) MiB" \
        "$(median ${P[$i]}) MiB" "$(median ${C[$i]}) %"
done

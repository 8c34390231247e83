#!/usr/bin/env bash
# The display goes away under the running program (the X server ends with
# the session, or drops the connection): the program ends at once, in the
# title page as in a game, instead of spinning on the dead connection, and
# the stored files are left as they were.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data

game=$(copy_data)
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$game/config.ini"
MKPROFILE=$(dirname "$DORVA")/tests/e2e_mkprofile
[ -x "$MKPROFILE" ] || fail "no $MKPROFILE"
"$MKPROFILE" "$game" Anna level=2 ops=10000 max=20 step=3 exercises=50 log=1 music=0 speech=0 effects=0 ||
    fail "cannot store the profile"
stored() { (cd "$game" && md5sum DATA/*); }

# A server of our own, to end it.
own_server() {
    rm -f "$WORK/display"
    Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp -noreset 7>"$WORK/display" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.1
    done
    [ -s "$WORK/display" ] || fail "no Xvfb"
    export DISPLAY=":$(cat "$WORK/display")"
}

# lose_display MOMENT ARGS...: starts the game (ARGS: command line), waits
# for its window, ends the server and checks how the game ended.
lose_display() {
    local moment=$1
    shift
    own_server
    (cd "$game" && exec "$DORVA" "$@") 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_for_window "$GAME_PID" 640x480 "$WORK/stderr" "$moment"
    sleep 1.5
    local before i
    before=$(stored)
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    # Ended by then, or not at all: it spun on the dead connection.
    for i in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$GAME_PID" 2>/dev/null; then
        local state
        state=$(ps -o stat=,time= -p "$GAME_PID")
        kill -9 "$GAME_PID"
        fail "$moment: still running 10 s after the display went away ($state)"
    fi
    wait "$GAME_PID"
    local status=$?
    GAME_PID=
    # Ended, not killed by a signal.
    [ "$status" -lt 128 ] || fail "$moment: ended by signal $((status - 128)); stderr: $(cat "$WORK/stderr")"
    [ "$(stored)" = "$before" ] || fail "$moment: stored files changed"
    echo "$moment: ended with status $status"
}

lose_display title
lose_display "a game" Anna
echo "PASS"

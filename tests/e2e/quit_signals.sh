#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (a shutdown, a teacher's Ctrl+C, a closed
# terminal or session) end the program as Ctrl+Q does, at every moment (the
# title page, the main menu with a dialog open, a game in the middle of a
# jump, a paused game, the result blinking after a solved exercise): exit
# status 0 within a second, the last-user file
# written on the way out of the main menu, and every stored file reading back
# whole, the journal only grown.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

game=$(copy_data)
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\n' >"$game/config.ini"
last="$game/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
mkdir -p "$game/DATA"
/usr/bin/python3 - "$game/DATA" <<'PY'
import struct, sys
folder = sys.argv[1]
with open(folder + "/USERS.VQX", "wb") as f:
    f.write(b"VQX\x1a" + struct.pack("<i", 2))
    for i, name in enumerate([b"Red Fox", b"Blue Jay"]):
        f.write(name.ljust(24, b"\0") + struct.pack("<i", i + 1) + bytes(160))
with open(folder + "/USERS.DAT", "wb") as f:
    f.write(b"DAT\x1a" + struct.pack("<iii", 1, 3, 4) + struct.pack("<i", 2))
PY
# A pupil whose game starts when the program is started with her name.
MKPROFILE=$(dirname "$DORVA")/tests/e2e_mkprofile
READJOURNAL=$(dirname "$DORVA")/tests/e2e_journal
[ -x "$MKPROFILE" ] || fail "no $MKPROFILE"
"$MKPROFILE" "$game" Anna level=2 ops=10000 max=20 step=3 exercises=50 log=1 music=0 speech=0 effects=0 ||
    fail "cannot store the profile"
# A pupil at level 3, where a solved exercise's result blinks.
"$MKPROFILE" "$game" Otto level=3 ops=10000 max=20 step=3 exercises=50 log=1 music=0 speech=0 effects=0 ||
    fail "cannot store the profile"

# The operation panel of the exercise screen at 640x480, as a checksum.
panel_picture() {
    import -window "$WID" -crop 140x80+180+400 -depth 8 rgb:- 2>/dev/null | md5sum
}

# The users file: a checksum, to compare before and after.
stored() { (cd "$game" && md5sum DATA/USERS.VQX); }

# Whole files: the users file's size matches its count, the journal parses
# to its end.
check_whole() {
    /usr/bin/python3 - "$game/DATA" "$WORK/journal.before" <<'PY' || fail "$1: a stored file is not whole"
import os, struct, sys
folder = sys.argv[1]
users = open(folder + "/USERS.VQX", "rb").read()
assert users[:4] == b"VQX\x1a" and len(users) == 8 + struct.unpack("<i", users[4:8])[0] * 188, "users file"
j = open(folder + "/USERS.DAT", "rb").read()
assert j[:4] == b"DAT\x1a", "journal"
at = 4
while at < len(j):
    size = struct.unpack("<i", j[at + 8:at + 12])[0]
    at += 12 + size
assert at == len(j), "journal"
assert j.startswith(open(sys.argv[2], "rb").read()), "journal: entries before the signal changed"
PY
}

key() {
    xdotool key --clearmodifiers --window "$WID" "$@"
    sleep 0.4
}

# signal_and_time PID SIGNAL: sends the signal and prints how long the
# program took to end, in ms: the time from the signal to its end, less the
# time it spent ready to run while other programs had the processors (a busy
# machine's share, not the program's), then the wall time and that share.
# Read from the kernel's accounting of the program itself; the start of this
# helper is not part of it.
signal_and_time() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import os, select, signal, sys, time
pid, sig = int(sys.argv[1]), getattr(signal, "SIG" + sys.argv[2])

def waiting(who):   # ns spent ready to run but not running
    with open("/proc/%s/schedstat" % who) as f:
        return int(f.read().split()[1])

fd = os.pidfd_open(pid)
first = last = waiting(pid)
t0 = time.monotonic_ns()
os.kill(pid, sig)
poller = select.poll()
poller.register(fd, select.POLLIN)
while True:
    mine = waiting("self")
    if poller.poll(10):
        break
    try:
        last = waiting(pid)
    except OSError:
        break
t1 = time.monotonic_ns()
try:
    last = waiting(pid)   # still there until its parent collects it
except OSError:
    pass
# This helper's own wait for a processor after the end woke it delays t1 too.
busy = (last - first) + (waiting("self") - mine)
print((t1 - t0 - busy) // 1000000, (t1 - t0) // 1000000, busy // 1000000)
PY
}

# A sanitizer build checks for leaks after the program has ended, and that
# check alone takes most of a second: the timed ends go without it, and each
# moment is then left once more, untimed, with the check (a leak fails it).
SANITIZED=0
grep -qa __asan_init "$DORVA" && SANITIZED=1

# signal_at SIGNAL MOMENT ARGS...: starts the game (ARGS: command line),
# brings it to MOMENT, sends the signal and checks how it ended; within a
# second unless UNTIMED=1.
signal_at() {
    local sig=$1 moment=$2
    shift 2
    local untimed=${UNTIMED:-0} sanitizer=${ASAN_OPTIONS:-} leaks=${LSAN_OPTIONS:-}
    if [ "$SANITIZED" = 1 ] && [ "$untimed" = 0 ]; then
        # Without the check, its slow full stacks are not needed either.
        sanitizer="${sanitizer:+$sanitizer:}detect_leaks=0"
        leaks="${leaks:+$leaks:}fast_unwind_on_malloc=1"
    fi
    # The signal goes to the game itself.
    (cd "$game" && export ASAN_OPTIONS="$sanitizer" LSAN_OPTIONS="$leaks" && exec "$DORVA" "$@") 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_for_window "$GAME_PID" 640x480 "$WORK/stderr" "$sig at $moment"
    sleep 0.7
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    xdotool mousemove --window "$WID" 630 470
    rm -f "$last"
    local name=""
    case $moment in
    title) ;;
    "main menu, options open")
        key Return
        key n
        name="Sig$sig"
        xdotool type --window "$WID" --delay 80 "$name"
        key F8
        ;;
    "a game, during a jump")
        sleep 1
        xdotool key --clearmodifiers --window "$WID" Right
        sleep 0.3
        ;;
    "a game, paused")
        sleep 1
        key Pause
        ;;
    "a game, during the result flash")
        # The exercise is "a + b" with b <= 3, the last one in the journal:
        # b steps to the right reach the result.
        sleep 1
        local line b i panel
        line=$("$READJOURNAL" "$game/DATA/USERS.DAT" | awk -F'\t' '$1 == 4 {print $2}' | tail -1)
        b=$(awk '{print $3}' <<<"$line")
        [ -n "$b" ] || fail "SIG$sig at $moment: no exercise in the journal"
        for i in $(seq "$b"); do
            key Right
            sleep 0.8
        done
        panel=$(panel_picture)
        xdotool key --clearmodifiers --window "$WID" Return
        # The flash has begun once the panel shows the result.
        for i in $(seq 100); do
            [ "$(panel_picture)" != "$panel" ] && break
            sleep 0.05
        done
        [ "$(panel_picture)" != "$panel" ] || fail "SIG$sig at $moment: the result never showed"
        ;;
    esac
    local before ms wall busy status
    before=$(stored)
    # SHOTS=FOLDER keeps a picture of each moment, to see that it was reached.
    [ -n "${SHOTS:-}" ] && import -window "$WID" "$SHOTS/$sig-${moment// /_}.png"
    cp "$game/DATA/USERS.DAT" "$WORK/journal.before"
    read -r ms wall busy < <(signal_and_time "$GAME_PID" "$sig")
    [ -n "$ms" ] || fail "SIG$sig at $moment: the end could not be timed"
    wait "$GAME_PID"
    status=$?
    GAME_PID=
    [ "$status" -eq 0 ] || fail "SIG$sig at $moment: status $status, expected 0; stderr: $(cat "$WORK/stderr")"
    [ "$untimed" = 1 ] || [ "$ms" -le 1000 ] || fail "SIG$sig at $moment: ended after $ms ms of its own ($wall ms in all, $busy ms waiting for a processor)"
    check_whole "SIG$sig at $moment"
    [ "$(stored)" = "$before" ] || fail "SIG$sig at $moment: stored files changed"
    if [ -n "$name" ]; then
        # Left from the main menu: the name typed there, in a whole file.
        [ -f "$last" ] && [ "$(stat -c %s "$last")" -eq 184 ] || fail "SIG$sig at $moment: no whole last-user file"
        [ "$(head -c ${#name} "$last")" = "$name" ] || fail "SIG$sig at $moment: the last-user file lacks the name"
    fi
    if [ "$untimed" = 1 ]; then
        echo "SIG$sig at $moment: status 0, no leak"
    else
        echo "SIG$sig at $moment: status 0 after $ms ms ($wall ms in all, $busy ms waiting for a processor)"
    fi
}

for sig in TERM INT HUP; do
    signal_at "$sig" title
    signal_at "$sig" "main menu, options open"
    signal_at "$sig" "a game, during a jump" Anna
    signal_at "$sig" "a game, paused" Anna
    signal_at "$sig" "a game, during the result flash" Otto
done
if [ "$SANITIZED" = 1 ]; then
    UNTIMED=1 signal_at TERM title
    UNTIMED=1 signal_at TERM "main menu, options open"
    UNTIMED=1 signal_at TERM "a game, during a jump" Anna
    UNTIMED=1 signal_at TERM "a game, paused" Anna
    UNTIMED=1 signal_at TERM "a game, during the result flash" Otto
fi
echo "PASS"

#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (a shutdown, a teacher's Ctrl+C, a closed
# terminal or session) end the program as Ctrl+Q does, at every moment: exit
# status 0 within a second, the last-user file written on the way out of the
# main menu, and every stored file reading back whole.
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

# The users file and the journal: names and checksums, to compare before and after.
stored() { (cd "$game" && md5sum DATA/USERS.VQX DATA/USERS.DAT); }

# Whole files: the users file's size matches its count, the journal parses
# to its end.
check_whole() {
    /usr/bin/python3 - "$game/DATA" <<'PY' || fail "$1: a stored file is not whole"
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
PY
}

key() {
    xdotool key --clearmodifiers --window "$WID" "$@"
    sleep 0.4
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# signal_at SIGNAL MOMENT ARGS...: starts the game (ARGS: command line),
# brings it to MOMENT, sends the signal and checks how it ended.
signal_at() {
    local sig=$1 moment=$2
    shift 2
    (cd "$game" && exec "$DORVA" "$@") 2>"$WORK/stderr" &   # the signal goes to the game itself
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
    esac
    local before t0 t1 status
    before=$(stored)
    t0=$(now_ms)
    kill -"$sig" "$GAME_PID"
    wait "$GAME_PID"
    status=$?
    t1=$(now_ms)
    GAME_PID=
    [ "$status" -eq 0 ] || fail "SIG$sig at $moment: status $status, expected 0; stderr: $(cat "$WORK/stderr")"
    [ $((t1 - t0)) -le 1000 ] || fail "SIG$sig at $moment: ended after $((t1 - t0)) ms"
    check_whole "SIG$sig at $moment"
    [ "$(stored)" = "$before" ] || fail "SIG$sig at $moment: stored files changed"
    if [ -n "$name" ]; then
        # Left from the main menu: the name typed there, in a whole file.
        [ -f "$last" ] && [ "$(stat -c %s "$last")" -eq 184 ] || fail "SIG$sig at $moment: no whole last-user file"
        [ "$(head -c ${#name} "$last")" = "$name" ] || fail "SIG$sig at $moment: the last-user file lacks the name"
    fi
    echo "SIG$sig at $moment: status 0 after $((t1 - t0)) ms"
}

for sig in TERM INT HUP; do
    signal_at "$sig" title
    signal_at "$sig" "main menu, options open"
done
echo "PASS"

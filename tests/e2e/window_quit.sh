#!/usr/bin/env bash
# The configured resolution gives a window of that size; Ctrl+Q and Alt+F4
# end the program normally; a user named on the command line starts it too.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

# Starts the game in folder $1 with config.ini text $2 and the remaining
# arguments, checks the window is $3 (WxH), sends key $4, expects status 0.
start_check_quit() {
    local game=$1 config=$2 size=$3 key=$4
    shift 4
    printf '%b' "$config" >"$game/config.ini"
    (cd "$game" && exec timeout 30 "$DORVA" "$@") 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_for_window "$GAME_PID" "$size" "$WORK/stderr" "$config"
    send_key_and_wait "$WID" "$key"
    [ "$STATUS" -eq 0 ] || fail "after $key: status $STATUS, expected 0 ($config); stderr: $(cat "$WORK/stderr")"
}

game=$(copy_data)
start_check_quit "$game" '[global]\r\nRESOLUTION=800X600\r\nFULLSCREEN=0\r\n' 800x600 ctrl+q

# Only "1" means full screen; no audio is opened with AUDIO=0.
start_check_quit "$game" '[global]\nRESOLUTION=1024x768\nFULLSCREEN=yes\nAUDIO=0\n' 1024x768 alt+F4

# A menu font that is not a font: the archive's bitmap font is used instead.
if [ -d "$game/fonts" ]; then
    cp "$game/fonts/menu.ttf" "$WORK/menu.ttf" 2>/dev/null
    head -c 3000 /dev/urandom >"$game/fonts/menu.ttf"
    start_check_quit "$game" '[global]\nRESOLUTION=800x600\nFULLSCREEN=0\n' 800x600 ctrl+q
    if [ -f "$WORK/menu.ttf" ]; then cp "$WORK/menu.ttf" "$game/fonts/menu.ttf"; else rm -f "$game/fonts/menu.ttf"; fi
fi

# A stored user named on the command line (two arguments, one name).
mkdir -p "$game/DATA"
/usr/bin/python3 - "$game/DATA/USERS.VQX" <<'PY'
import struct, sys
name = b"Red Fox".ljust(24, b"\0")
with open(sys.argv[1], "wb") as f:
    f.write(b"VQX\x1a" + struct.pack("<i", 1) + name + struct.pack("<i", 1) + bytes(160))
PY
start_check_quit "$game" '[global]\nFULLSCREEN=0\n' 640x480 ctrl+q Red Fox

echo "PASS"

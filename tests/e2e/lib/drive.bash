# Driving the real program's window with xdotool, for the scripts that play
# it for a long time: keys, pixels of the window, and the way back to the
# main menu from wherever a script lost its track. Positions are given in
# the 640x480 design and scaled to the window's size.
# Needs WID (the window, from wait_for_window) and fail (common.bash);
# drive_init reads the window's size and must run once WID is known.

KEY_PAUSE=${KEY_PAUSE:-0.5}
DRIVE_W=640 DRIVE_H=480
RECOVERIES=0

# drive_start WxH [CONFIG LINE...]: the program on a fresh copy of the data
# folder at that size (and with those lines in its config.ini), its window
# found, focused and measured, the pointer out of the way. Sets GAME_PID,
# WID and GAME (the data folder); its stderr goes to $WORK/stderr.
drive_start() {
    local size=$1 line
    shift
    GAME=$(copy_data)
    {
        printf '[global]\nRESOLUTION=%s\nFULLSCREEN=0\n' "$size"
        for line in "$@"; do printf '%s\n' "$line"; done
    } >"$GAME/config.ini"
    (cd "$GAME" && exec "$DORVA") 2>"$WORK/stderr" &
    GAME_PID=$!
    wait_for_window "$GAME_PID" "$size" "$WORK/stderr" "start at $size"
    sleep 1
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
    drive_init
    park_pointer
}

drive_init() {
    read -r DRIVE_W DRIVE_H < <(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
}

key() {
    xdotool key --clearmodifiers --window "$WID" "$@"
    sleep "$KEY_PAUSE"
}

# click X Y: a click at a design position, then the pointer out of the way
# (a pointer over a button lights it).
click() {
    xdotool mousemove --window "$WID" $(($1 * DRIVE_W / 640)) $(($2 * DRIVE_H / 480)) click 1
    sleep 0.4
    park_pointer
}
park_pointer() { xdotool mousemove --window "$WID" $((DRIVE_W - 10)) $((DRIVE_H - 10)); }

pixel() {
    import -window "$WID" -crop "1x1+$(($1 * DRIVE_W / 640))+$(($2 * DRIVE_H / 480))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr a-f A-F
}
# Whether pixel X Y is near colour RRGGBB (a 16-bit screen rounds).
near() {
    local got i a b
    got=$(pixel "$1" "$2")
    [ ${#got} -eq 6 ] || return 1
    for i in 0 2 4; do
        a=$((16#${got:i:2})) b=$((16#${3:i:2}))
        [ $((a > b ? a - b : b - a)) -le 8 ] || return 1
    done
}
# The main menu with nothing open over it: its name line black at 110,64,
# its face at 20,240 not darkened by a dialog above it.
on_main_menu() { near 110 64 000000 && near 20 240 BDBDBD; }
# A game sky at the top of the screen: a game or the lesson, not a menu.
in_game() { near 320 20 E6F2F6; }

# to_main_menu PICTURE: back to the main menu from wherever the script is.
# Over the main menu (its name line still black) Escape closes dialogs, and
# on the menu itself asks whether to stop, which "n" declines. Anywhere else
# it is a game: Escape closes a message or asks whether to leave it, where
# yes is focused first. Fails, keeping a picture of the screen, when the
# menu cannot be reached.
to_main_menu() {
    local picture=$1 i
    on_main_menu && return 0
    RECOVERIES=$((RECOVERIES + 1))
    for i in 1 2 3 4 5 6 7 8; do
        if near 110 64 000000; then
            key Escape
            on_main_menu && return 0
            key n
        else
            key Escape
            on_main_menu && return 0
            near 110 64 000000 || key Return
            sleep 1
        fi
        on_main_menu && return 0
    done
    import -window "$WID" "$picture" 2>/dev/null
    fail "lost: the main menu cannot be reached again (picture: $picture); stderr: $(cat "$WORK/stderr" 2>/dev/null)"
}

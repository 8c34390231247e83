# Driving the real program's window with xdotool, for the scripts that play
# it for a long time: keys, pixels of the window, and the way back to the
# main menu from wherever a script lost its track. Positions are given in
# the 640x480 design and scaled to the window's size.
# Builds on common.bash (start_game, pixel, near, park_pointer).

KEY_PAUSE=${KEY_PAUSE:-0.5}
RECOVERIES=0

# drive_start WxH [CONFIG LINE...]: the program on a fresh copy of the data
# folder at that size (and with those lines in its config.ini), its window
# found, focused and measured, the pointer out of the way (start_game). Sets
# GAME_PID, WID and GAME (the data folder); its stderr goes to $WORK/stderr.
drive_start() {
    local size=$1 line
    shift
    GAME=$(copy_data)
    {
        # The screens are recognised by the classic look's pixels.
        printf '[global]\nRESOLUTION=%s\nFULLSCREEN=0\nTHEME=classic\n' "$size"
        for line in "$@"; do printf '%s\n' "$line"; done
    } >"$GAME/config.ini"
    WATCHDOG=${WATCHDOG:-86400} start_game "$GAME" "$size"
}

# Long plays pace their keys by time (KEY_PAUSE), not by the screen: their
# scenes are often still moving when the next key is due.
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

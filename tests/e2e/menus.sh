#!/usr/bin/env bash
# First run with no files: the title page, Enter to the main menu, F10 with
# no name gives a message, Escape and yes end with status 0 and write the
# last-user file with the default record; the next start shows the name
# typed before, and a game started there ends in the main menu again.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display

game=$(copy_data)
# The screens are recognised by the classic look's pixels.
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\nTHEME=classic\n' >"$game/config.ini"
last="$game/$(awk -F'\t' '$1 == 3 && $2 == 5 {print $3}' "$(dirname "$0")/../../data/text/strings.txt")"
rm -f "$last" "$game/DATA/USERS.VQX"

WATCHDOG=60
start() { start_game "$game" 640x480; }
is_colour() { near "$@"; }

# --- first run ---------------------------------------------------------------
start
is_colour 3 3 007FFF || fail "title page: no menu background at the edge ($(pixel 3 3))"
is_colour 110 64 BFBFBF || fail "title page: dialog face expected at 110,64 ($(pixel 110 64))"
key Return
is_colour 110 64 000000 || fail "main menu: the name line expected at 110,64 ($(pixel 110 64))"
before=$(area 240 80 150 200)
key F10
after=$(area 240 80 150 200)
[ "$before" != "$after" ] || fail "F10 with no name showed no message"
key Return
[ "$(area 240 80 150 200)" = "$before" ] || fail "the message did not close"
key Escape
key y
ends_with_zero "first run"

[ -f "$last" ] || fail "no last-user file written"
/usr/bin/python3 - "$last" <<'PY' || fail "last-user file: not the default record"
import struct, sys
b = open(sys.argv[1], "rb").read()
assert len(b) == 184, len(b)
assert b[:20] == bytes(20), b[:20]
assert struct.unpack_from("<I", b, 20)[0] == 160
s = b[24:]
assert s[4:7] == b"\x01\x01\x01", s[4:7]            # speech, effects, music on
level, count = struct.unpack_from("<ii", s, 28)
assert (level, count) == (1, 10), (level, count)
PY

# --- second run: a name typed in ------------------------------------------
start
key Return
key n
type_text "Anna"
typed=$(area 240 44 90 28)
key Escape
key y
ends_with_zero "second run"
head -c 4 "$last" | grep -q '^Anna$' || fail "the name did not reach the last-user file"

# --- third run: the name is shown again; a game and back --------------------
start
key Return
key n
key End
[ "$(area 240 44 90 28)" = "$typed" ] || fail "the name line does not show the name again"
menu=$(area 240 80 150 200)
key F10                # level 1: the stretch of the line first
[ "$(area 240 80 150 200)" != "$menu" ] || fail "F10 at level 1 showed no level dialog"
key F10                # the game
is_colour 110 64 000000 && fail "F10 in the level dialog did not start the game"
key Escape             # the exit question
key Return             # yes (focused first)
is_colour 110 64 000000 || fail "the game did not end in the main menu ($(pixel 110 64))"
key Escape
key y
ends_with_zero "third run"
head -c 4 "$last" | grep -q '^Anna$' || fail "the name did not survive the game"
echo "PASS"

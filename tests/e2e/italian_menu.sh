#!/usr/bin/env bash
# A desktop in Italian (LANG=it_IT.UTF-8) gets the program in Italian: its
# window title and the main menu after the title page come from the Italian
# string file. Without the Italian files the program starts in English and
# says so in one line. DORVA_SHOTS=DIR keeps a picture of the menu there.
source "$(dirname "$0")/lib/common.bash" "$@"
source "$(dirname "$0")/lib/drive.bash"
need_full_data
need_display

SRC="$(dirname "$0")/../.."
text_of() { awk -F'\t' -v g="$2" -v n="$3" '$1 == g && $2 == n {print $3}' "$1"; }
italian_title=$(text_of "$SRC/data/lang/it/strings.txt" 0 1)
english_title=$(text_of "$SRC/data/text/strings.txt" 0 1)
[ -n "$italian_title" ] && [ -n "$english_title" ] || fail "no titles in the string sources"

# start_in_italian: the program in $GAME with an Italian desktop.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=it_IT.UTF-8
start_in_italian() { WATCHDOG=60 start_game "$GAME" 640x480; }
# What the program itself wrote to standard error (not the sanitizer's
# summary of the build that checks for leaks).
own_messages() { grep -v -e '^-----' -e '^Suppressions used' -e '^ *count *bytes' -e 'SDL_SetVideoMode$' -e '^$' "$WORK/stderr"; }

GAME=$(copy_data)
# The screens are recognised by the classic look's pixels.
printf '[global]\nRESOLUTION=640x480\nFULLSCREEN=0\nAUDIO=0\nTHEME=classic\n' >"$GAME/config.ini"
start_in_italian
title=$(xdotool getwindowname "$WID")
[ "$title" = "$italian_title" ] || fail "window title '$title', expected '$italian_title'"
xdotool key --clearmodifiers --window "$WID" Return
wait_until 5 on_main_menu || fail "no main menu after Enter"
if [ -n "${DORVA_SHOTS:-}" ]; then
    mkdir -p "$DORVA_SHOTS"
    import -window "$WID" "$DORVA_SHOTS/main_menu_it_640.png"
fi
[ -z "$(own_messages)" ] || fail "unexpected messages: $(cat "$WORK/stderr")"
send_key_and_wait "$WID" ctrl+q
[ "$STATUS" -eq 0 ] || fail "status $STATUS after ctrl+q"

# Without the Italian files: English, and one line that says what is missing.
rm -rf "$GAME/lang/it"
start_in_italian
title=$(xdotool getwindowname "$WID")
[ "$title" = "$english_title" ] || fail "window title '$title', expected the English '$english_title'"
send_key_and_wait "$WID" ctrl+q
[ "$STATUS" -eq 0 ] || fail "status $STATUS after ctrl+q without the Italian files"
grep -q "lang/it/dorva.str" "$WORK/stderr" || fail "no message about the missing files: $(cat "$WORK/stderr")"
[ "$(own_messages | wc -l)" -eq 1 ] || fail "more than one line: $(cat "$WORK/stderr")"

echo "PASS"

#!/usr/bin/env bash
# A teacher's class overview in the real program: F9, the overview line, the
# table drawn in the scale's colours, the next pupil's chart, the spreadsheet
# saved into the documents folder with the exact bytes, and the page handed
# to the browser (a stand-in xdg-open that records its arguments); then the
# same spreadsheet without a window, and a refused second one.
source "$(dirname "$0")/lib/common.bash" "$@"
need_full_data
need_display
FIXTURE=$(dirname "$DORVA")/tests/e2e_classfixture
[ -x "$FIXTURE" ] || fail "no $FIXTURE"

game=$(copy_data)
printf '[global]\nRESOLUTION=800x600\nFULLSCREEN=0\nAUDIO=0\n' >"$game/config.ini"
"$FIXTURE" "$game" "$WORK/expected.csv" || fail "cannot write the class"
journal=$(md5sum <"$game/DATA/USERS.DAT")

mkdir -p "$WORK/home/Documents" "$WORK/bin"
printf '#!/bin/sh\n[ "$1" = DOCUMENTS ] && echo "%s/home/Documents"\n' "$WORK" >"$WORK/bin/xdg-user-dir"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-user-dir" "$WORK/bin/xdg-open"

(cd "$game" && HOME="$WORK/home" PATH="$WORK/bin:$PATH" exec timeout 90 "$DORVA") 2>"$WORK/stderr" &
GAME_PID=$!
wid=""
for tries in $(seq 60); do
    wid=$(xdotool search --classname dorva 2>/dev/null | tail -1)
    [ -n "$wid" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.25
done
[ -n "$wid" ] || fail "no window; stderr: $(cat "$WORK/stderr")"
sleep 1
xdotool windowfocus --sync "$wid" 2>/dev/null || true
key() {
    xdotool key --clearmodifiers "$1"
    sleep "${2:-0.6}"
}

# The colours of the window's picture, one "#RRGGBB" per line. The window
# may have fewer bits per colour than the table: compare the high digits
# ("#E.6.0." for #E66101).
colours() {
    import -window "$wid" "$WORK/shot.png" 2>/dev/null || return
    convert "$WORK/shot.png" -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u
}

key Return 1   # the project screen's main menu
key F9
key c 1.5
shot=$(colours)
for band in '#E.6.0.' '#F.B.6.' '#5.3.9.'; do
    grep -qE "$band" <<<"$shot" || fail "no cell in $band: the table is not drawn"
done
grep -qE '#0.9.7.' <<<"$shot" || fail "bruno's multiplication line is not in the chart"
cp "$WORK/shot.png" "$WORK/bruno.png"
key Down 1
colours >/dev/null
[ "$(compare -metric AE "$WORK/bruno.png" "$WORK/shot.png" null: 2>&1)" -gt 500 ] ||
    fail "Down did not bring another pupil's chart"

key s 1
csv=$(ls "$WORK/home/Documents/"dorva-class-*.csv 2>/dev/null | head -1)
[ -n "$csv" ] || fail "no spreadsheet in the documents folder; stderr: $(cat "$WORK/stderr")"
cmp -s "$csv" "$WORK/expected.csv" || fail "the spreadsheet differs: $(cat -A "$csv")"
key Return
key p 1.5
page=$(ls "$WORK/home/Documents/"dorva-class-*.html 2>/dev/null | head -1)
[ -n "$page" ] || fail "no page in the documents folder"
[ "$(cat "$WORK/opened" 2>/dev/null)" = "$page" ] || fail "xdg-open got: $(cat "$WORK/opened" 2>/dev/null)"
key Return
kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=

# Without a window.
(cd "$game" && "$DORVA" --export-class "$WORK/cli.csv") || fail "--export-class failed"
cmp -s "$WORK/cli.csv" "$WORK/expected.csv" || fail "--export-class wrote other bytes"
if (cd "$game" && "$DORVA" --export-class "$WORK/cli.csv") 2>"$WORK/refused"; then
    fail "--export-class wrote over a file"
fi
grep -q "cli.csv" "$WORK/refused" || fail "no message naming the file: $(cat "$WORK/refused")"
[ "$(md5sum <"$game/DATA/USERS.DAT")" = "$journal" ] || fail "the journal changed"
echo "PASS"

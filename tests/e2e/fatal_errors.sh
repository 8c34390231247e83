#!/usr/bin/env bash
# Start-up failures end the program with status 1 and say why.
source "$(dirname "$0")/lib/common.bash" "$@"

game=$(copy_data)

# Everything there but a display: a clear end, not a program running unseen.
if [ -f "$game/resource.bin" ] && [ -f "$game/dorva.str" ]; then
    run_headless "$game"
    [ "$STATUS" -eq 1 ] || fail "no display: status $STATUS, expected 1"
    grep -q "no display" <<<"$ERRTEXT" || fail "no display: message missing in: $ERRTEXT"
fi

# A pupil who is not stored: said in the program's language.
src="$(dirname "$0")/../.."
text_of() { awk -F'\t' -v g="$2" -v n="$3" '$1 == g && $2 == n {print $3}' "$1"; }
english=$(text_of "$src/data/text/strings.txt" 0 14)
italian=$(text_of "$src/data/lang/it/strings.txt" 0 14)
LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C run_headless "$game" Nobody Here
[ "$STATUS" -eq 1 ] || fail "unknown user: status $STATUS, expected 1"
grep -qF "$english" <<<"$ERRTEXT" || fail "unknown user: message '$english' missing in: $ERRTEXT"
grep -q "Nobody Here" <<<"$ERRTEXT" || fail "unknown user: name missing in: $ERRTEXT"
if [ -f "$game/lang/it/dorva.str" ]; then
    LANGUAGE= LC_ALL= LC_MESSAGES= LANG=it_IT.UTF-8 run_headless "$game" Nobody Here
    [ "$STATUS" -eq 1 ] || fail "unknown user in Italian: status $STATUS, expected 1"
    grep -qF "$(iconv -f utf-8 -t latin1 <<<"$italian")" <<<"$ERRTEXT" || grep -qF "$italian" <<<"$ERRTEXT" ||
        fail "unknown user: message '$italian' missing in: $ERRTEXT"
fi

# A name far too long for any profile is simply not found.
long=$(printf 'x%.0s' $(seq 300))
LANGUAGE= LC_ALL= LC_MESSAGES= LANG=C run_headless "$game" "$long"
[ "$STATUS" -eq 1 ] || fail "long name: status $STATUS, expected 1"
grep -qF "$english" <<<"$ERRTEXT" || fail "long name: message missing in: $ERRTEXT"

if [ -f "$game/dorva.str" ]; then
    mv "$game/dorva.str" "$WORK/dorva.str"
    run_headless "$game"
    [ "$STATUS" -eq 1 ] || fail "missing dorva.str: status $STATUS, expected 1"
    grep -q "Can't load resources: dorva.str" <<<"$ERRTEXT" || fail "missing dorva.str: message missing in: $ERRTEXT"
    mv "$WORK/dorva.str" "$game/dorva.str"
fi

# A damaged string file (cut in half, then random bytes) ends as a missing
# one does, not with a program that shows no text.
if [ -f "$game/dorva.str" ]; then
    cp "$game/dorva.str" "$WORK/dorva.str"
    size=$(stat -c %s "$WORK/dorva.str")
    for damage in cut random; do
        if [ $damage = cut ]; then
            head -c $((size / 2)) "$WORK/dorva.str" >"$game/dorva.str"
        else
            head -c "$size" /dev/urandom >"$game/dorva.str"
        fi
        run_headless "$game"
        [ "$STATUS" -eq 1 ] || fail "$damage dorva.str: status $STATUS, expected 1"
        grep -q "Can't load resources: dorva.str" <<<"$ERRTEXT" || fail "$damage dorva.str: message missing in: $ERRTEXT"
    done
    cp "$WORK/dorva.str" "$game/dorva.str"
fi

# An archive cut in half (a copy that stopped) ends the same way.
if [ -f "$game/resource.bin" ]; then
    head -c $(($(stat -c %s "$game/resource.bin") / 2)) "$game/resource.bin" >"$WORK/half.bin"
    mv "$WORK/half.bin" "$game/resource.bin"
    run_headless "$game"
    [ "$STATUS" -eq 1 ] || fail "half resource.bin: status $STATUS, expected 1"
    grep -q "Can't load resources: resource.bin" <<<"$ERRTEXT" || fail "half resource.bin: message missing in: $ERRTEXT"
fi

# A foreign file in place of the archive, then no archive at all.
head -c 5000 /dev/urandom >"$game/resource.bin"
run_headless "$game"
[ "$STATUS" -eq 1 ] || fail "foreign resource.bin: status $STATUS, expected 1"
grep -q "Can't load resources: resource.bin" <<<"$ERRTEXT" || fail "foreign resource.bin: message missing in: $ERRTEXT"

rm -f "$game/resource.bin"
run_headless "$game"
[ "$STATUS" -eq 1 ] || fail "missing resource.bin: status $STATUS, expected 1"
grep -q "Can't load resources: resource.bin" <<<"$ERRTEXT" || fail "missing resource.bin: message missing in: $ERRTEXT"

echo "PASS"

#!/usr/bin/env bash
# Start-up failures end the program with status 1 and say why.
source "$(dirname "$0")/lib/common.bash" "$@"

game=$(copy_data)

run_headless "$game" Nobody Here
[ "$STATUS" -eq 1 ] || fail "unknown user: status $STATUS, expected 1"
grep -q "Non esiste il profilo di" <<<"$ERRTEXT" || fail "unknown user: message missing in: $ERRTEXT"
grep -q "Nobody Here" <<<"$ERRTEXT" || fail "unknown user: name missing in: $ERRTEXT"

rm -f "$game/resource.bin"
run_headless "$game"
[ "$STATUS" -eq 1 ] || fail "missing resource.bin: status $STATUS, expected 1"
grep -q "Can't load resources: resource.bin" <<<"$ERRTEXT" || fail "missing resource.bin: message missing in: $ERRTEXT"

echo "PASS"

#!/usr/bin/env bash
# Kills the store driver (SIGKILL) at random moments while it stores and
# deletes profiles, purges the journal and writes the last-user file, and
# checks after every kill that each file reads back whole, as it was before
# the interrupted write or as that write made it.
# Usage: kill_stores.sh STORE_DRIVER [KILLS]   (default 1000)
set -uo pipefail
driver=$(readlink -f "${1:?path of store_driver}")
kills=${2:-1000}
work=$(mktemp -d /tmp/dorva-kill.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/store"

declare -A verdicts
for i in $(seq "$kills"); do
    "$driver" run "$work/store" >"$work/out" 2>"$work/err" &
    pid=$!
    # Once it has read the files and begun: 0 to 79 ms, into the middle of
    # one of its next few operations.
    for _ in $(seq 1000); do
        grep -q '^start' "$work/out" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.005
    done
    sleep "0.0$(printf '%02d' $((RANDOM % 80)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if ! verdict=$("$driver" check "$work/store" "$work/out"); then
        echo "FAIL after kill $i: $verdict"
        cat "$work/err"
        exit 1
    fi
    verdicts[$verdict]=$((${verdicts[$verdict]:-0} + 1))
done
ops=$(sed -n 's/^done //p' "$work/out" | tail -1)
echo "$kills kills, ${ops:-?} operations in all; every file whole after each kill."
for v in "${!verdicts[@]}"; do printf '  %5d  %s\n' "${verdicts[$v]}" "$v"; done | sort -k2
echo "PASS"

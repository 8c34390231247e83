#!/usr/bin/env bash
# The Debian package made from this build folder, unpacked into a scratch
# root: everything is in place and valid, and the unpacked program, started
# from an unrelated folder with a fresh home, shows its first screen, reads
# the user's own config.ini, finds a pupil named on the command line, ends on
# Ctrl+Q with status 0 and writes only into the home's data folder.
# Usage: deb_package.sh DORVA_BINARY DATA_FOLDER BUILD_FOLDER
source "$(dirname "$0")/../e2e/lib/common.bash" "$1" "$2"
BUILD=$(readlink -f "${3:?build folder}")
need_full_data
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 0; }
done

# --- the package
cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/cpack" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -20 "$WORK/cpack.log")"
debs=("$WORK"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
DEB=${debs[0]}
ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x failed"
DATA_DIR=$ROOT/usr/share/dorva
APP_ID=org.talvereno.dorva

# --- files in place
for f in usr/bin/dorva; do
    [ -x "$ROOT/$f" ] || fail "not an executable: $f"
done
for f in usr/share/dorva/resource.bin usr/share/dorva/wave.bin usr/share/dorva/dorva.str \
         usr/share/dorva/ESERCIZI.TXT usr/share/dorva/config.ini usr/share/dorva/music/Music.lst \
         usr/share/applications/$APP_ID.desktop usr/share/metainfo/$APP_ID.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/dorva.svg usr/share/man/man6/dorva.6.gz; do
    [ -s "$ROOT/$f" ] || fail "missing or empty: $f"
done
ls "$DATA_DIR"/help/*.htm >/dev/null 2>&1 || fail "no help pages in the package"
gzip -t "$ROOT/usr/share/man/man6/dorva.6.gz" || fail "the manual page is not a gzip file"
if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$ROOT/usr/share/man/man6/dorva.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "manual page: $warnings"
fi
for size in 16 22 24 32 48 64 128 256; do
    png=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/dorva.png
    [ -f "$png" ] || fail "missing icon: ${size}x${size}"
    got=$(identify -format '%wx%h' "$png" 2>/dev/null)
    [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done

# Every font is a link to an installed system font whose package the
# package depends on.
depends=$(dpkg-deb -f "$DEB" Depends)
fonts=0
for link in "$DATA_DIR"/fonts/*.ttf; do
    [ -L "$link" ] || fail "not a link to a system font: ${link#$ROOT}"
    target=$(readlink "$link")
    [ -f "$target" ] || fail "${link#$ROOT} points to a missing font: $target"
    owner=$(dpkg-query -S "$target" 2>/dev/null | sed 's/:.*//')
    [ -n "$owner" ] || fail "no Debian package holds the font $target"
    grep -qw -- "$owner" <<<"$depends" || fail "Depends lacks $owner (for $target): $depends"
    fonts=$((fonts + 1))
done
[ "$fonts" -gt 0 ] || fail "no fonts in the package"
# The libraries come from the binary (dpkg-shlibdeps).
for lib in libc6 libsdl1.2 libsdl-mixer1.2 libsdl-ttf2.0; do
    grep -q -- "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# Nothing a run writes beside the data may be packaged.
leaked=$(cd "$DATA_DIR" && find . -iname DATA -o -iname '*.tmp' -o -iname 'LASTUSER.TXT' -o -iname '*.VQX')
[ -z "$leaked" ] || fail "user data in the package: $leaked"

# --- launcher and metainfo agree with the package and validate
desktop=$ROOT/usr/share/applications/$APP_ID.desktop
metainfo=$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$ROOT/usr/bin/$exec_name" ] || fail "the launcher starts '$exec_name', not in usr/bin"
[ -f "$ROOT/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "the launcher's icon '$icon_name' is not in the package"
grep -q '^Categories=.*Education;' "$desktop" || fail "the launcher is not in the Education category"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $APP_ID.desktop"
version=$(dpkg-deb -f "$DEB" Version)
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "note: desktop-file-validate not installed, launcher not validated"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
else
    echo "note: appstreamcli not installed, metainfo not validated"
fi

# --- the unpacked program, started elsewhere with a fresh home
need_display
HOME_DIR=$WORK/home
ELSEWHERE=$WORK/elsewhere
USER_DATA=$HOME_DIR/.local/share/Talvereno/DORVA2
mkdir -p "$HOME_DIR" "$ELSEWHERE"
touch "$WORK/before"
sleep 1   # file times have a resolution of a second on some file systems

# Starts the unpacked program in $ELSEWHERE with the arguments given, waits
# for a window of size $1, checks that the first screen has been drawn and
# quits with Ctrl+Q.
run_installed() {
    local size=$1
    shift
    (cd "$ELSEWHERE" && exec env -u XDG_DATA_HOME HOME="$HOME_DIR" timeout 30 "$ROOT/usr/bin/dorva" "$@") \
        2>"$WORK/stderr" &
    GAME_PID=$!
    wait_for_window "$GAME_PID" "$size" "$WORK/stderr" "installed program $*"
    # The first screen: something drawn (more than one colour), not a blank window.
    local colours=0 tries
    for tries in $(seq 40); do
        colours=$(import -window "$WID" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null)
        [ "${colours:-0}" -gt 1 ] && break
        sleep 0.25
    done
    [ "${colours:-0}" -gt 1 ] || fail "the first screen stayed blank ($colours colours); stderr: $(cat "$WORK/stderr")"
    [ -n "$(xdotool getwindowname "$WID" 2>/dev/null)" ] || fail "the window has no title"
    send_key_and_wait "$WID" ctrl+q
    [ "$STATUS" -eq 0 ] || fail "after Ctrl+Q: status $STATUS, expected 0; stderr: $(cat "$WORK/stderr")"
}

# The shared config.ini of the package gives the window size.
shared_size=$(sed -n 's/^RESOLUTION=\([0-9]*x[0-9]*\).*/\1/Ip' "$DATA_DIR/config.ini" | tr X x)
run_installed "${shared_size:-640x480}"
[ -d "$USER_DATA" ] || fail "the per-user data folder was not made: $USER_DATA"

# The user's own config.ini wins over the shared one; a pupil named on the
# command line (as a pupil's desktop icon does) is found in the user's data.
printf '[global]\nRESOLUTION=1024x768\nFULLSCREEN=0\nAUDIO=0\n' >"$USER_DATA/config.ini"
mkdir -p "$USER_DATA/DATA"
/usr/bin/python3 - "$USER_DATA/DATA/USERS.VQX" <<'PY'
import struct, sys
name = b"Red Fox".ljust(24, b"\0")
with open(sys.argv[1], "wb") as f:
    f.write(b"VQX\x1a" + struct.pack("<i", 1) + name + struct.pack("<i", 1) + bytes(160))
PY
run_installed 1024x768 "Red Fox"

# What the runs wrote lies in the user's data folder and nowhere else.
written=$(find "$ROOT" "$ELSEWHERE" "$HOME_DIR" -newer "$WORK/before" ! -path "$USER_DATA" ! -path "$USER_DATA/*" \
          ! -path "$HOME_DIR" ! -path "$HOME_DIR/.local" ! -path "$HOME_DIR/.local/share" \
          ! -path "$HOME_DIR/.local/share/Talvereno")
[ -z "$written" ] || fail "written outside the user's data folder: $written"

echo "PASS"

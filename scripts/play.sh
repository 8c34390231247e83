#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine (packages, build, data
# folder) and starts the game in its data folder. Arguments are passed to the
# game (a user name opens that user's profile directly).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh
cd build/gamedata
exec ../dorva "$@"

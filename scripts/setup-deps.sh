#!/usr/bin/env bash
# Installs the Debian packages the build, the data build, the package and the
# tests need.
# Only what is missing is installed; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl1.2-compat-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev
  libgtest-dev libbenchmark-dev
  python3 python3-pil librsvg2-bin
  espeak-ng sox libsox-fmt-all vorbis-tools
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-freefont-ttf
  xvfb xdotool x11-utils x11-apps imagemagick
  clang libclang-rt-14-dev
  desktop-file-utils appstream
  chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The classic SDL 1.2 development package is an accepted alternative.
if [[ " ${missing[*]} " == *" libsdl1.2-compat-dev "* ]] &&
   dpkg-query -W -f='${Status}' libsdl1.2-dev 2>/dev/null | grep -q "install ok installed"; then
  missing=("${missing[@]/libsdl1.2-compat-dev}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

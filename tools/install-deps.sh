#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing need, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang clang-format libclang-rt-14-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev libopenal-dev libvorbis-dev libogg-dev
    libutf8proc-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
    librsvg2-dev libpango1.0-dev libcairo2-dev libpng-dev
    fonts-wqy-zenhei fonts-lohit-deva fonts-dejavu-core
    xvfb xdotool sox imagemagick openbox
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

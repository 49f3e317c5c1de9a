#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when every package is already present.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-5compat-dev qt6-translations-l10n qt6-image-formats-plugins qt6-qpa-plugins
  libgl-dev libvulkan-dev
  libsodium-dev libsqlcipher-dev sqlcipher libssl-dev
  libheif-dev libavif-dev libraw-dev libraw-bin libwebp-dev libpng-dev libjpeg-dev zlib1g-dev
  libbenchmark-dev
  libvips-tools age imagemagick apngasm apngdis
  libheif-examples libavif-bin webp
  python3 python3-nacl
  xvfb xauth xdotool dbus fonts-liberation fontconfig
  openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian 12 packages the editor, its tests and benchmarks need (only what is missing).
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libbenchmark-dev libcanberra-dev python3 python3-aiosmtpd openssl xvfb xauth imagemagick
  fonts-dejavu-core fonts-urw-base35 fonts-wine dbus-daemon qt6-gtk-platformtheme libglib2.0-bin shared-mime-info
  adwaita-icon-theme poppler-utils xdg-utils file qt6-base-private-dev openbox xdotool x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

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
# apt-get waits for dpkg's locks when told to (DPkg::Lock::Timeout), but "apt-get update" also takes
# the package lists' lock, for which it has no such wait: it is tried again every five seconds.
update_package_lists() {
  local output waited
  for ((waited = 0; ; waited += 5)); do
    if output=$($SUDO env LC_ALL=C apt-get "${wait_for_lock[@]}" update -qq 2>&1); then
      [ -z "$output" ] || echo "$output" >&2
      return 0
    fi
    if [[ $output != *"Could not get lock"* ]] || ((waited >= lock_wait_seconds)); then
      echo "$output" >&2
      return 1
    fi
    ((waited > 0)) || echo "Waiting for another package manager to finish..."
    sleep 5
  done
}

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  # Another package manager at work (an automatic update, a second run of this script) holds the
  # locks: wait up to five minutes for them instead of stopping at once.
  lock_wait_seconds=300
  wait_for_lock=(-o "DPkg::Lock::Timeout=$lock_wait_seconds")
  update_package_lists
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

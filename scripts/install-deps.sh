#!/usr/bin/env bash
# Installs the Debian packages Vurlo needs to build, play and test; quiet when all are there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  liballegro4-dev libdumb1-dev libaldmb1-dev libloadpng4-dev
  libgtest-dev libbenchmark-dev libfreetype-dev fonts-dejavu-core
  xvfb xdotool x11-apps x11-utils imagemagick xmp python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null

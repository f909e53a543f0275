#!/usr/bin/env bash
# Makes sure the Debian packages the project needs are installed. As root it
# installs what is missing with apt-get; otherwise it prints the exact command
# to run and fails.
set -eu
packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libgl-dev libglx-dev libglu1-mesa-dev libgl1-mesa-dri libosmesa6-dev
  libfltk1.3-dev fonts-dejavu-core
  xvfb xauth xdotool x11-utils x11-apps imagemagick
  x11-xserver-utils
  valgrind
  libxfixes-dev
  locales
  xscreensaver desktop-file-utils libxml2-utils groff-base man-db dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: missing packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

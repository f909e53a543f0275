#!/usr/bin/env bash
# Makes sure the Debian packages the project needs are installed: everything
# that building, running, testing, packaging and the benchmarks use, on a
# machine that has nothing but a minimal Debian 12, git and make. As root it
# installs what is missing with apt-get; otherwise it prints the exact command
# to run and fails. When nothing is missing it says nothing.
set -eu
packages=(
  # the build
  build-essential cmake pkg-config file
  libx11-dev libxfixes-dev libxi-dev libxrandr-dev libxtst-dev libxinerama-dev libgl-dev libglx-dev libglu1-mesa-dev
  libfltk1.3-dev
  # the Wayland back end: the client, EGL and cursor libraries, the scanner
  # that makes the protocols' C glue, xdg-shell's XML, and the keymaps
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev libegl-dev
  # running: Mesa's drivers and the dialog's font
  libgl1-mesa-dri fonts-dejavu-core
  # tests, sanitizers, fuzzers and benchmarks
  clang libclang-rt-14-dev clang-tidy clang-format libgtest-dev libgmock-dev libbenchmark-dev
  libosmesa6-dev valgrind locales
  # X servers and tools the tests and `make run` drive and look with (Xorg
  # on the dummy driver for several monitors and a server that reports a
  # refresh rate)
  xvfb xserver-xorg-core xserver-xorg-video-dummy xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick
  # the Wayland compositors the tests start headless (sway with a desktop
  # colour from swaybg, weston for the fallback role), and the idle daemon,
  # the key injector, the screenshot tool and the locker they drive, ps, by
  # which they find what the idle daemon started, and jq, by which they read
  # sway's tree of windows
  sway swaybg weston swayidle wtype grim swaylock procps jq
  # the screen-saver managers and the package checks
  xscreensaver xsecurelock desktop-file-utils libxml2-utils groff-base man-db dpkg-dev librsvg2-bin lintian
)
# The Windows program's tests under Wine: the 32-bit Wine, the i386 Mesa
# (without it Wine's opengl32 has no OpenGL), the i686 MinGW compiler that
# builds the test programs, NSIS for the installer that one of them runs, and
# GoogleTest's sources, which the cross build compiles for the unit tests that
# run as Windows programs. They need dpkg's i386 architecture.
wine_packages=(wine wine32:i386 libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 g++-mingw-w64-i686-posix nsis
  googletest)
add_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || add_i386=1

# `tools/setup.sh windows` (make windows): CMake and the build machine's
# compiler (the dialog template's printer runs there), the MinGW-w64 cross
# compilers with POSIX threads for 32- and 64-bit Windows, their binutils
# (windres, objdump, strip), ImageMagick, which makes the icon file from the
# committed PNGs, and NSIS (makensis), which builds the installer.
if [ "${1-}" = windows ]; then
  packages=(build-essential cmake g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64 imagemagick
    nsis)
  wine_packages=()
  add_i386=0
fi

missing=()
for p in "${packages[@]}" "${wine_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ "$add_i386" = 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "setup: these packages are missing. Run:" >&2
  [ "$add_i386" = 1 ] && echo "  sudo dpkg --add-architecture i386" >&2
  echo "  sudo apt-get update" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

log=$(mktemp "${TMPDIR:-/tmp}/zorvane-setup.XXXXXX")
# apt-get stops at once when another package manager (an apt-get in another
# terminal, the desktop's updater, unattended-upgrades) holds dpkg's lock or
# the package lists' lock ("Could not get lock ..."). Each apt-get is then
# run again every 2 s until the lock is free, for ZORVANE_SETUP_LOCK_WAIT
# seconds at most (five minutes) over both, saying so once. apt's own
# DPkg::Lock::Timeout would wait for dpkg's lock only: apt-get update's lists
# lock fails at once with it. apt-get speaks English here (C.UTF-8), so
# that its lock message reads the same in every locale.
lock_wait=${ZORVANE_SETUP_LOCK_WAIT:-300}
waiting_since=
gave_up=0
run_apt_get() {
  local holder
  while ! LC_ALL=C.UTF-8 apt-get "$@" >"$log" 2>&1; do
    grep -q "Could not get lock" "$log" || return 1
    holder=$(sed -n 's/.*held by process \([0-9][0-9]*\).*/ (process \1)/p' "$log" | head -n 1)
    if [ -z "$waiting_since" ]; then
      waiting_since=$SECONDS
      echo "setup: waiting for another package manager$holder to finish..."
    fi
    if [ $((SECONDS - waiting_since)) -ge "$lock_wait" ]; then
      echo "setup: gave up after waiting $lock_wait s: another package manager$holder still holds the lock;" \
        "run this again once it has finished" >&2
      gave_up=1
      return 1
    fi
    sleep 2
  done
}
echo "setup: installing ${#missing[@]} packages with apt-get: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$add_i386" = 1 ]; then
  echo "setup: adding dpkg's i386 architecture"
  dpkg --add-architecture i386
fi
if ! { run_apt_get update -qq && run_apt_get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  [ "$gave_up" = 0 ] && { echo "setup: apt-get failed; its output:" >&2; cat "$log" >&2; }
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "setup: installed"

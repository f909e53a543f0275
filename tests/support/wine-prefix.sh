#!/usr/bin/env bash
# Gives a test its own Wine prefix, COPY, as a copy of the prepared prefix
# PREPARED, which is made first when it is missing or was made by another
# Wine version: making one takes Wine some 15 seconds, copying one a fraction
# of that. Tests that start at once wait for the one that makes it (an
# exclusive lock beside PREPARED; the copies hold it shared). The prepared
# prefix has the X11 driver's Managed=N (without a window manager Wine
# otherwise holds a full-screen popup's destruction back for 2 s), and its
# user folders are folders of its own rather than links to the HOME of the
# test that made it. Run with WINEDEBUG and WINEDLLOVERRIDES set (as
# run-isolated.sh --wine sets them) and DISPLAY on the test's server.
# Usage: wine-prefix.sh PREPARED COPY
set -eu
prepared=$1
copy=$2
version=$(wine --version)
stamp="$prepared/.zorvane-wine-version"

exec 9>"$prepared.lock"
flock 9
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$version" ]; then
  new="$prepared.new"
  rm -rf "$prepared" "$new"
  WINEPREFIX="$new" wineboot --init >"$prepared.log" 2>&1
  WINEPREFIX="$new" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$prepared.log" 2>&1
  # The registry reaches the prefix's files when the server ends.
  WINEPREFIX="$new" wineserver -w
  for folder in "$new"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
  done
  echo "$version" >"$new/.zorvane-wine-version"
  mv "$new" "$prepared"
fi
flock -s 9
cp -a "$prepared" "$copy"

#!/usr/bin/env bash
# Takes a screenshot of the configuration dialog opened with the default
# settings, on a private Xvfb, so that it can be looked at.
# Usage: tools/dialog-screenshot.sh [build-dir] [out.png] [dpi]
# (dpi above 96 sets Xft.dpi, as a desktop with large fonts does).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-dialog.png}")
dpi=${3:-96}
exec "$root/tests/support/run-isolated.sh" --xvfb --dpi "$dpi" bash -c '
  set -eu
  build=$1 out=$2 dpi=$3
  if [ "$dpi" != 96 ]; then echo "Xft.dpi: $dpi" | xrdb -merge; fi
  "$build/zorvane" /c &
  pid=$!
  title="Zorvane OpenGL Screen Saver Configuration"
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  sleep 1
  import -window "$window" "$out"
  xdotool windowfocus --sync "$window" key Escape
  wait "$pid" || true
  echo "$out: $(identify -format "%wx%h" "$out")"
' _ "$build" "$out" "$dpi"

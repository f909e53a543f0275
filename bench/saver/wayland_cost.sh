#!/usr/bin/env bash
# The full-screen saver on Wayland beside X11, as shipped (paced), at
# N = 1,000: frames per second and milliseconds of CPU per displayed frame,
# the time from its start to its first swap and to its first frame on the
# screen, and from a key and from a click to the process's end (injectors
# that stay up; and from the start of wtype or xdotool for one key); at
# 1280x720 and 1920x1080, on a headless sway with one
# output (pixman renderer; the saver's surface a layer-shell overlay, and on
# the row wayland-xdg a full-screen xdg toplevel, which sway shows without
# compositing) and on
# Xvfb (24 bits), each figure the median of the rounds; and the display
# server's CPU per frame beside the saver's. wayland_cost_run.sh says how each figure is taken.
# Usage: wayland_cost.sh BUILD_DIR. ZORVANE_BENCH_SCREENS names other sizes
# (WxH, blank-separated); ZORVANE_BENCH_ROUNDS (3) sets the rounds.
set -eu
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
isolated="$source_dir/tests/support/run-isolated.sh"
body="$source_dir/bench/saver/wayland_cost_run.sh"
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "the real zorvane /s, paced, N = 1000; median of ${ZORVANE_BENCH_ROUNDS:-3} rounds"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
# Wayland's rows need the back end built in and sway (tools/setup.sh).
wayland=1
if ! readelf -d "$build/zorvane" | grep -q libwayland-client; then
  echo "no Wayland rows: zorvane is built without the Wayland back end"
  wayland=0
elif ! command -v sway >/dev/null; then
  echo "no Wayland rows: sway is not installed"
  wayland=0
fi
for screen in ${ZORVANE_BENCH_SCREENS:-1280x720 1920x1080}; do
  "$isolated" --xvfb --screen "${screen}x24" bash "$body" "$build" x11 "$screen" | tee -a "$results"
  if [ "$wayland" = 1 ]; then
    for role in wayland wayland-xdg; do
      "$isolated" --sway 1 bash "$body" "$build" "$role" "$screen" | tee -a "$results"
    done
  fi
done
echo
printf '%-10s %-11s %6s %13s %16s %15s %16s %12s %15s %14s %25s %15s\n' screen system fps "ms CPU/frame" "server ms/frame" "start to swap" "start to frame" "key to exit" "injector alone" "click to exit" "key to exit, wtype/xdotool" "injector alone"
awk '$1 == "result:" { printf "%-10s %-11s %6.1f %13.2f %16.2f %12.0f ms %13.0f ms %9.1f ms %12.1f ms %11.1f ms %22.1f ms %12.1f ms\n", $3, $2, $4, $5, $9, $10, $6, $7, $8, $11, $12, $13 }' "$results"
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"

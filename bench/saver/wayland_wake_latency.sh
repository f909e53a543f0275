#!/usr/bin/env bash
# How soon the real saver wakes on Wayland: from a closing key to its
# surface off the output and to the process's end, at N = 1,000, 100,000,
# 1,000,000 and 2,000,000 particles, on a private headless sway of one
# output; wayland_wake_latency_run.sh says how each figure is taken.
# Usage: wayland_wake_latency.sh BUILD_DIR. ZORVANE_BENCH_ROUNDS (3) sets
# how many rounds are run; each figure is the median of the rounds, with
# the worst beside it.
set -eu
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
if ! readelf -d "$build/zorvane" | grep -q libwayland-client; then
  echo "nothing to measure: zorvane is built without the Wayland back end"
  exit 0
fi
command -v sway >/dev/null || { echo "nothing to measure: sway is not installed"; exit 0; }
exec "$source_dir/tests/support/run-isolated.sh" --sway 1 \
  bash "$source_dir/bench/saver/wayland_wake_latency_run.sh" "$build"

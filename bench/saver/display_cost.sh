#!/usr/bin/env bash
# What a displayed second of the full-screen saver costs: frames per second
# and CPU (cores: the process's CPU time over the wall time; milliseconds of
# CPU per frame) at 1280x720, 1920x1080 and 3840x2160, at the defaults and
# at N = 10,000, paced as shipped and unpaced (the test hook, as before
# pacing). Then how the rasteriser's thread count (LP_NUM_THREADS) trades
# CPU against frames, and whether it changes a pixel: a still frame (no
# animation, fixed angles) drawn by the same scene with Mesa's default and
# with each count, its screenshot compared byte for byte.
# Usage: display_cost.sh BUILD_DIR. ZORVANE_BENCH_SCREENS names other sizes
# (WxH, blank-separated); ZORVANE_BENCH_ROUNDS (3) sets the
# rounds; each figure is the median round's.
set -eu
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
echo "machine: $(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "renderer: Mesa llvmpipe on Xvfb; median of ${ZORVANE_BENCH_ROUNDS:-3} rounds"
for screen in ${ZORVANE_BENCH_SCREENS:-1280x720 1920x1080 3840x2160}; do
  "$source_dir/tests/support/run-isolated.sh" --xvfb --screen "${screen}x24" \
    bash "$source_dir/bench/saver/display_cost_run.sh" "$build" "$screen"
done
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# How soon the real saver wakes: from a closing key to the full-screen
# window off the screen, to the keyboard and pointer free again and to the
# process's end, at N = 1,000, 100,000, 1,000,000 and 10,000,000 particles;
# and from SIGTERM to the preview window gone from its parent, at
# N = 1,000,000 and 10,000,000. Usage: wake_latency.sh BUILD_DIR
# ZORVANE_BENCH_ROUNDS (3) sets how many rounds are run; each figure is the
# median of the rounds, with the worst beside it. A frame of 10,000,000
# particles would take about a minute here and 0.7 GB; the close leaves it
# undrawn.
set -eu
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
exec "$source_dir/tests/support/run-isolated.sh" --xvfb \
  bash "$source_dir/bench/saver/wake_latency_run.sh" "$build"

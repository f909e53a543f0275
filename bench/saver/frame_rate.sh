#!/usr/bin/env bash
# Frame rate of the real full-screen saver at 1280x720 against the bare
# loop that draws the same scene with no message loop or window object, and
# against the floor of a clear, the particle upload and a swap, at
# N = 1,000, 10,000 and 100,000, the saver unpaced; then the paced saver's
# frame rate against the refresh rate. Usage: frame_rate.sh BUILD_DIR
# ZORVANE_BENCH_ROUNDS (3) sets how many rounds are run; each figure is the
# best round's, since other load on the machine only ever slows a round.
set -eu
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
exec "$source_dir/tests/support/run-isolated.sh" --xvfb \
  bash "$source_dir/bench/saver/frame_rate_run.sh" "$build"

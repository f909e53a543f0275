#!/usr/bin/env bash
# How fast the full-screen saver closes: the time from a key, from the focus
# going elsewhere and from SIGTERM to the window off the screen and to the
# end of the process, at the default settings on a private Xvfb. The program
# as built (`zorvane /s`, paced), an earlier build's program when one is
# given (to compare), and the test driver unpaced (key and focus only: the
# driver leaves SIGTERM to its default).
# Usage: close_latency.sh BUILD_DIR [EARLIER_BUILD_DIR]. ZORVANE_BENCH_ROUNDS
# (7) sets the rounds; the median and the best are printed.
set -eu
build=$(cd "${1:-build}" && pwd)
earlier=
[ -n "${2:-}" ] && earlier=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
exec "$source_dir/tests/support/run-isolated.sh" --xvfb \
  bash "$source_dir/bench/saver/close_latency_run.sh" "$build" "$earlier"

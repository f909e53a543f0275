#!/usr/bin/env bash
# make run: the saver, full screen, on $DISPLAY.
set -eu
build=${1:-build}
if [ ! -x "$build/zorvane" ]; then
  echo "run: $build/zorvane was not built" >&2
  exit 1
fi
exec "$build/zorvane" /s

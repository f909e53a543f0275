#!/usr/bin/env bash
# How a large settings file (100 MB of other sections and comments before
# the saver's own section) weighs on the full-screen saver, against the
# file of twenty keys alone that the saver writes, and against the 100 MB
# without the saver's section (a first run: every key is added): the time
# from the start to the window on the screen (twenty keys read), from the
# closing key to the window off the screen, and from the key to the end of
# the program (the settings stored twice: when the window goes and at exit). Real executable, private
# Xvfb, configuration directory on the disk of the scratch space. Best of
# ZORVANE_BENCH_ROUNDS (3) rounds. Usage: large_settings_file.sh BUILD_DIR
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ZORVANE_SCRATCH:-}" ]; then
  exec "$here/../../tests/support/run-isolated.sh" --xvfb bash "$here/large_settings_file.sh" "$build"
fi
rounds=${ZORVANE_BENCH_ROUNDS:-3}
saver="$build/zorvane"
ini="$XDG_CONFIG_HOME/zorvane.ini"
large="$ZORVANE_SCRATCH/large.ini"
mkdir -p "$XDG_CONFIG_HOME"

# The saver's own section as a run leaves it: the twenty keys.
XDG_CONFIG_HOME="$ZORVANE_SCRATCH/fresh" "$saver" /x 2>/dev/null || true
small="$ZORVANE_SCRATCH/small.ini"
cp "$ZORVANE_SCRATCH/fresh/zorvane.ini" "$small"
# 100 MiB of sections with a few keys and comments each; the large file has
# the saver's section after them.
bare="$ZORVANE_SCRATCH/bare.ini"
awk 'BEGIN {
  line = sprintf("%070d", 0)
  for (n = 0; size < 100 * 1048576; n++) {
    block = sprintf("[Section %d]\nName=value %d %s\n; a comment %s\nOther=%d\n\n", n, n, line, line, n)
    printf "%s", block
    size += length(block)
  }
}' >"$bare"
cat "$bare" "$small" >"$large"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# One run with settings file $1; prints "shown gone ended" in milliseconds.
run_once() {
  cp "$1" "$ini"
  sleep 1  # a file that has just been written is read afresh every time
  local start shown key gone ended window=
  start=$(now_ms)
  "$saver" /s 2>/dev/null &
  local pid=$!
  until [ -n "$window" ]; do
    window=$(xdotool search --onlyvisible --class WindowsScreenSaverClass 2>/dev/null | head -n 1) || true
    kill -0 "$pid" 2>/dev/null || { echo "the saver ended before its window showed" >&2; return 1; }
    [ -n "$window" ] || sleep 0.002
  done
  shown=$(($(now_ms) - start))
  sleep 1
  key=$(now_ms)
  xdotool key Escape
  while viewable "$window"; do sleep 0.002; done
  gone=$(($(now_ms) - key))
  wait "$pid" || true
  ended=$(($(now_ms) - key))
  echo "$shown $gone $ended"
}

# Best of the rounds for each figure; prints a table row.
measure() {
  local best_shown= best_gone= best_ended= shown gone ended
  for _ in $(seq "$rounds"); do
    read -r shown gone ended < <(run_once "$2")
    if [ -z "$best_shown" ] || [ "$shown" -lt "$best_shown" ]; then best_shown=$shown; fi
    if [ -z "$best_gone" ] || [ "$gone" -lt "$best_gone" ]; then best_gone=$gone; fi
    if [ -z "$best_ended" ] || [ "$ended" -lt "$best_ended" ]; then best_ended=$ended; fi
  done
  printf '%-28s %12s %14s %14s\n' "$1" "$best_shown" "$best_gone" "$best_ended"
}

echo "settings file on $(stat -f -c %T "$XDG_CONFIG_HOME"), best of $rounds rounds, milliseconds"
printf '%-28s %12s %14s %14s\n' "file" "start->shown" "key->off screen" "key->exit"
measure "twenty keys ($(stat -c %s "$small") bytes)" "$small"
measure "100 MB ($(stat -c %s "$large") bytes)" "$large"
measure "100 MB, no saver's section" "$bare"

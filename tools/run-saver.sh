#!/usr/bin/env bash
# make run: the saver, full screen. On $DISPLAY when an X server answers
# there; otherwise on a private Xvfb for five seconds, with a screenshot of
# what it drew, closed by a key press the way a user would.
set -eu
build=${1:-build}
saver="$build/zorvane"
if [ ! -x "$saver" ]; then
  echo "run: $saver was not built" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "run: the saver, full screen on $DISPLAY; a key, a button or moving the pointer closes it"
  status=0
  "$saver" /s || status=$?
  echo "run: the saver closed with exit code $status"
  exit "$status"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-run.XXXXXX")
fifo="$scratch/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fifo" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 20 num <"$fifo" || { echo "run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$num"
echo "run: no display here; running the saver on a private Xvfb ($DISPLAY) for five seconds"

"$saver" /s &
saver_pid=$!
sleep 5
shot="$PWD/zorvane-screenshot.png"
xwd -root -silent | convert xwd:- "$shot"
echo "run: screenshot of the running saver: $shot"
xdotool key space
status=0
wait "$saver_pid" || status=$?
echo "run: the saver closed on a key press with exit code $status"
exit "$status"

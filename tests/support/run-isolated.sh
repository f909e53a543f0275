#!/usr/bin/env bash
# Runs a test command with a fresh HOME and XDG_CONFIG_HOME, and with --xvfb
# also on a private Xvfb server (DISPLAY set; ZORVANE_XVFB_PID names it).
# Usage: run-isolated.sh [--xvfb] [--screen WxHxD] [--dpi N] command args...
set -u
want_x=0
screen=1280x720x24
dpi=96
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) want_x=1; shift ;;
    --screen) screen=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    *) break ;;
  esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-test.XXXXXX")
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ "$want_x" = 1 ]; then
  if ! command -v Xvfb >/dev/null; then
    echo "run-isolated: Xvfb is not installed (apt-get install xvfb)" >&2
    exit 1
  fi
  # -displayfd picks a free display number and tells it once the server is up.
  fifo="$scratch/display"
  mkfifo "$fifo"
  Xvfb -displayfd 4 -screen 0 "$screen" -dpi "$dpi" -nolisten tcp -noreset 4>"$fifo" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 20 num <"$fifo"; then
    echo "run-isolated: Xvfb did not start" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$num"
  export ZORVANE_XVFB_PID=$xvfb_pid
fi

export ZORVANE_SCRATCH="$scratch"
"$@"

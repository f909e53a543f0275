#!/usr/bin/env bash
# Runs a test command with a fresh HOME and XDG_CONFIG_HOME, and with --xvfb
# also on a private Xvfb server (DISPLAY set; ZORVANE_XVFB_PID names it).
# With --xorg NAME the private server is Xorg on the dummy driver instead,
# configured by xorg/NAME.conf beside this script (several monitors, RandR);
# it must run as root. Each server picks a free display number itself
# (-displayfd), so tests can run side by side, and is ended when the command
# ends, also when this script is interrupted.
# --wine runs the command in a Wine session of its own on the private Xvfb:
# WINEPREFIX is a copy, in the test's scratch folder, of the prepared prefix
# that the build tree ($ZORVANE_BINARY_DIR/wine-prefix) keeps
# (wine-prefix.sh), with WINEDEBUG=-all and Wine's Mono, Gecko and menu
# builder off; one persistent wineserver keeps Wine's own processes up
# between the command's programs (a warm start is a fraction of a cold one),
# and `wineserver -k` ends it and every program of the prefix with the
# command.
# --sway N runs the command beside a headless sway of its own with N outputs,
# --weston beside a headless weston (wayland-session.sh says how: as an
# unprivileged user, who then owns HOME); either may join --xvfb.
# Usage: run-isolated.sh [--xvfb | --xorg NAME | --wine] [--sway N | --weston]
#                        [--screen WxHxD] [--dpi N] command args...
# With ZORVANE_RETRY_LEAK_CHECKER_CRASH=1 (the sanitizer run sets it), a run
# in which LeakSanitizer itself fails ("has encountered a fatal error": its
# tracer thread crashed while it scanned the stopped process at exit; the
# known cause, a bogus thread-local range, is avoided by the Makefile's
# use_tls=0) is run once more in a fresh HOME on a fresh server. Only that
# message earns the second run; a leak, a failed check or any other crash
# fails the test as it stands.
set -u
original_args=("$@")
want_x=0
want_wine=0
xorg_config=
compositor=
outputs=1
screen=1280x720x24
dpi=96
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) want_x=1; shift ;;
    --wine) want_x=1; want_wine=1; shift ;;
    --xorg) want_x=1; xorg_config="$(cd "$(dirname "$0")" && pwd)/xorg/$2.conf"; shift 2 ;;
    --sway) compositor=sway; outputs=$2; shift 2 ;;
    --weston) compositor=weston; shift ;;
    --screen) screen=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    *) break ;;
  esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-test.XXXXXX")
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"
# The desktop the tests were started from is none of theirs: a Wayland
# session's variables would take a full-screen saver onto it. A test with a
# compositor of its own gets its own below.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE ZORVANE_BACKEND ZORVANE_OUTPUT
xvfb_pid=
wine_session=0
if [ -n "$compositor" ]; then
  # shellcheck source=wayland-session.sh
  . "$(dirname "$0")/wayland-session.sh"
fi
cleanup() {
  [ -n "$compositor" ] && stop_compositor
  if [ "$wine_session" = 1 ]; then wineserver -k 2>/dev/null; wineserver -w; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# Becomes the private server (so its pid is the one to end), which writes its
# display number to descriptor 4 once it is up.
start_server() {
  if [ -z "$xorg_config" ]; then
    exec Xvfb -displayfd 4 -screen 0 "$screen" -dpi "$dpi" -nolisten tcp -noreset
  else
    mkdir -p "$scratch/xorg.conf.d"
    exec Xorg -displayfd 4 -config "$xorg_config" -configdir "$scratch/xorg.conf.d" -logfile "$scratch/xorg.log" \
      -dpi "$dpi" -nolisten tcp -noreset -novtswitch -sharevts vt63
  fi
}

if [ "$want_x" = 1 ]; then
  server=Xvfb
  [ -n "$xorg_config" ] && server=Xorg
  if ! command -v "$server" >/dev/null; then
    echo "run-isolated: $server is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
  if [ -n "$xorg_config" ] && [ ! -f "$xorg_config" ]; then
    echo "run-isolated: no Xorg configuration $xorg_config" >&2
    exit 1
  fi
  fifo="$scratch/display"
  mkfifo "$fifo"
  start_server 4>"$fifo" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 20 num <"$fifo"; then
    echo "run-isolated: $server did not start" >&2
    cat "$scratch/xvfb.log" >&2
    [ -f "$scratch/xorg.log" ] && grep -F '(EE)' "$scratch/xorg.log" >&2
    exit 1
  fi
  export DISPLAY=":$num"
  export ZORVANE_XVFB_PID=$xvfb_pid
fi

if [ "$want_wine" = 1 ]; then
  if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "run-isolated: Wine is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
  if [ -z "${ZORVANE_BINARY_DIR:-}" ]; then
    echo "run-isolated: --wine keeps its prepared prefix in the build tree: set ZORVANE_BINARY_DIR" >&2
    exit 1
  fi
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if ! "$(dirname "$0")/wine-prefix.sh" "$ZORVANE_BINARY_DIR/wine-prefix" "$scratch/wine"; then
    echo "run-isolated: no Wine prefix; making the prepared one logged:" >&2
    cat "$ZORVANE_BINARY_DIR/wine-prefix.log" >&2
    exit 1
  fi
  export WINEPREFIX="$scratch/wine"
  # Persistent for five minutes after the last program, should this script
  # be killed before its cleanup ends the server; its output goes to a log,
  # so that it never holds the command's pipes open.
  wine_session=1
  wineserver -p300 >"$scratch/wineserver.log" 2>&1 </dev/null || { cat "$scratch/wineserver.log" >&2; exit 1; }
  # Wine's own processes start with the first program and outlive it; started
  # here, they hold none of the command's pipes open (a $(wine ...) would wait
  # for them), and the command's first program starts warm.
  wine wineboot >/dev/null 2>&1 </dev/null || { echo "run-isolated: Wine did not start" >&2; exit 1; }
fi

[ -n "$compositor" ] && start_compositor "$compositor" "$outputs"

export ZORVANE_SCRATCH="$scratch"
if [ "${ZORVANE_RETRY_LEAK_CHECKER_CRASH:-}" != 1 ]; then
  "$@"
  exit
fi
status=0
"$@" 2>&1 | tee "$scratch/output"
status=${PIPESTATUS[0]}
if [ "$status" != 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$scratch/output"; then
  echo "run-isolated: LeakSanitizer's own tracer failed (above); running the test once more"
  cleanup
  trap - EXIT
  ZORVANE_RETRY_LEAK_CHECKER_CRASH=0 "$0" "${original_args[@]}"
  exit
fi
exit "$status"

# Shared steps of the end-to-end tests of the real zorvane.scr under Wine
# (run-isolated.sh --wine): start it with a command-line tail, wait for its
# windows (Wine makes an X window of class zorvane.scr for each, unmapped
# first), and find the settings file in the session's prefix. The checks,
# await_saver, screenshots and pixel counts are the end-to-end library's.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
scr="$ZORVANE_BINARY_DIR/windows-i686/zorvane.scr"
cd "$ZORVANE_SCRATCH" || exit 1
# The user's application-data folder of the prefix (platform/windows/user_profile).
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
settings_file="$appdata/Zorvane/zorvane.ini"

# Starts the saver with the given tail (wine passes each word on); sets
# saver_pid.
start_scr() {
  wine "$scr" "$@" &
  saver_pid=$!
}

# The first shown window of the saver titled exactly $1 (decimal id), waited
# for up to fifteen seconds (a cold start takes Wine about a second); nothing
# when none shows or the saver ends first.
await_scr_window() {
  local window=
  for _ in $(seq 150); do
    for window in $(xdotool search --onlyvisible --class zorvane.scr 2>/dev/null); do
      [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && break 2
    done
    window=
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$window"
}

# Ends a saver still running after a failed step, so the next one starts
# alone.
kill_scr() {
  if [ -n "$saver_pid" ] && kill -0 "$saver_pid" 2>/dev/null; then
    kill "$saver_pid"
    wait "$saver_pid" 2>/dev/null
  fi
  saver_pid=
}

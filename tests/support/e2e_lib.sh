# Shared steps of the end-to-end tests: checks that count passes and
# failures, and for the saver window start the real saver (through
# saver_driver) on the test's Xvfb, act on it with xdotool, look at it with
# xwininfo and screenshots, and read the settings file.
set -u

driver="$ZORVANE_BINARY_DIR/saver_driver"
cursor_probe="$ZORVANE_BINARY_DIR/cursor_probe"
settings_file="$XDG_CONFIG_HOME/zorvane.ini"
shots="$ZORVANE_SCRATCH/shots"
mkdir -p "$shots"
failures=0
passes=0
saver_pid=
saver_window=

# Records a passed or failed check.
pass() { echo "ok: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() {  # check "what" command...
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# Starts xlogo as another program's window (to preview in, or to take the
# focus) with the given geometry (320x240+40+40 by default); sets parent_pid
# and parent (its decimal window id). False when it does not appear.
make_parent_window() {
  xlogo -geometry "${1:-320x240+40+40}" &
  parent_pid=$!
  parent=$(await_class_window xlogo)
  [ -n "$parent" ]
}

# The first window that xdotool's search $1 (--class or --name) finds for
# the pattern $2 (decimal id), waited for up to $3 seconds; nothing when
# none shows.
await_window() {
  local window=
  for _ in $(seq $(($3 * 10))); do
    window=$(xdotool search "$1" "$2" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# The first window of class $1, waited for up to five seconds.
await_class_window() { await_window --class "$1" 5; }

# The first window whose name matches $1, waited for up to ten seconds.
await_named_window() { await_window --name "$1" 10; }

# The first window of the saver's class, or nothing.
find_saver_window() { xdotool search --class WindowsScreenSaverClass 2>/dev/null | head -n 1; }

# The top-most child of the root window (xwininfo lists the top one first).
top_window() { xwininfo -root -children | awk '/^ +0x/ { print $1; exit }'; }

# Starts the driver with the given arguments and waits until its window
# exists and has drawn for a while; sets saver_pid and saver_window.
start_saver() {
  "$driver" "$@" &
  saver_pid=$!
  saver_window=
  for _ in $(seq 100); do
    saver_window=$(find_saver_window)
    [ -n "$saver_window" ] && break
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$saver_window" ]; then
    echo "saver window did not appear" >&2
    return 1
  fi
  sleep 0.7
}

# Waits up to $1 seconds for the saver to end and sets outcome to its exit
# code, or to "running" when it is still up. (It must run in this shell, not
# in a command substitution, to reap the saver.)
await_saver() {
  local tenths=$(($1 * 10))
  outcome=running
  for _ in $(seq "$tenths"); do
    if ! kill -0 "$saver_pid" 2>/dev/null; then
      wait "$saver_pid"
      outcome=$?
      return
    fi
    sleep 0.1
  done
}

# Ends a saver that is still up (by a key, as a user would), or kills it.
stop_saver() {
  if kill -0 "$saver_pid" 2>/dev/null; then
    xdotool key Escape
    await_saver 5
    if [ "$outcome" = running ]; then kill "$saver_pid"; wait "$saver_pid" 2>/dev/null; fi
  fi
  wait "$saver_pid" 2>/dev/null
  saver_pid=
}

# Counts of pixels of a screenshot: lit, red-dominant and blue-dominant.
pixel_counts() {
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '
    { m = $1; if ($2 > m) m = $2; if ($3 > m) m = $3
      if (m > 60) lit++
      if ($1 > 50 && $1 > $2 + 30 && $1 > $3 + 30) red++
      if ($3 > 50 && $3 > $1 + 30 && $3 > $2 + 30) blue++ }
    END { printf "%d %d %d\n", lit, red, blue }'
}

# The lit pixels of a region of a screenshot (x y width height), as
# pixel_counts counts them: "lit red blue".
region_counts() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$ZORVANE_SCRATCH/region.png"
  pixel_counts "$ZORVANE_SCRATCH/region.png"
}

# The brightest channel (0-255) of the 7x7 pixels around x y of a screenshot.
# The figure's first particle sits at the centre of the rectangle it is drawn
# in, so that spot is never dark where the figure is.
brightest_around() {
  convert "$1" -crop "7x7+$(($2 - 3))+$(($3 - 3))" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{ for (i = 1; i <= 3; i++) if ($i > m) m = $i } END { print m + 0 }'
}

# Runs the full-screen saver on a screen of two monitors and checks what a
# user sees: one window covering the screen ($1 by $2 pixels), the figure
# drawn on the primary monitor ($3 $4 $5 $6: x y width height) and centred
# there, the other monitor ($7 $8 $9 ${10}) black, and a key ending it with
# exit code 0.
check_saver_on_primary_monitor() {
  local primary=("$3" "$4" "$5" "$6") other=("$7" "$8" "$9" "${10}")
  xdotool mousemove $(($3 + $5 / 2)) $(($4 + $6 / 2))
  start_saver s || { fail "the saver window appears"; return; }
  local info
  info=$(xwininfo -id "$saver_window")
  check "the window covers both monitors ($1x$2)" \
    bash -c 'grep -q "Absolute upper-left X:  0$" <<<"$1" && grep -q "Absolute upper-left Y:  0$" <<<"$1" &&
             grep -q "Width: $2$" <<<"$1" && grep -q "Height: $3$" <<<"$1"' _ "$info" "$1" "$2"
  sleep 0.5
  local shot="$shots/two-monitors.png" lit_primary lit_other centre
  screenshot "$shot"
  read -r lit_primary _ <<<"$(region_counts "$shot" "${primary[@]}")"
  read -r lit_other _ <<<"$(region_counts "$shot" "${other[@]}")"
  centre=$(brightest_around "$shot" $(($3 + $5 / 2)) $(($4 + $6 / 2)))
  echo "lit pixels: $lit_primary on the primary monitor, $lit_other on the other;" \
    "the brightest channel at the primary's centre $centre"
  check "the figure is drawn on the primary monitor" test "$lit_primary" -gt 500
  check "it is centred there" test "$centre" -gt 40
  check "the other monitor stays black" test "$lit_other" = 0
  xdotool key a
  await_saver 5
  check "a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
}

# Takes a screenshot of the whole screen (or of window $2) into $1.
screenshot() {
  if [ $# -ge 2 ]; then import -window "$2" "$1"; else import -window root "$1"; fi
}

# The value of a key in the settings file, or nothing.
setting() { sed -n "s/^$1=//p" "$settings_file" 2>/dev/null | tr -d '\r' | head -n 1; }

# True when the float text $1 is greater than $2.
greater() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 > b + 0) }'; }

# The parent's pid of process $1, from /proc (the name in parentheses may hold
# blanks; the fields after it do not).
parent_pid() { sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $2 }'; }

# Ends the test with a summary line and the exit status.
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

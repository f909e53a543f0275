# Steps the desktop tests share, on top of the saver's end-to-end steps:
# the real executable in place of the saver's test driver, a parent window
# made by another client, and the signal handlers of a process.
source "$ZORVANE_SOURCE_DIR/tests/saver/saver_e2e_lib.sh"

saver="$ZORVANE_BINARY_DIR/zorvane"
hack="$ZORVANE_BINARY_DIR/zorvane-hack"
driver="$saver"  # start_saver runs the real program

# Starts xlogo as another program's window to preview in; sets parent_pid
# and parent (its decimal window id).
make_parent_window() {
  xlogo -geometry 320x240+40+40 &
  parent_pid=$!
  parent=
  for _ in $(seq 50); do
    parent=$(xdotool search --class xlogo 2>/dev/null | head -n 1)
    [ -n "$parent" ] && break
    sleep 0.1
  done
  [ -n "$parent" ]
}

# True once process $1 catches signal number $2 (its handler is installed).
catches_signal() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> ($2 - 1)) & 1 ))
}

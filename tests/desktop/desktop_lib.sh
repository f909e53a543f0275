# Steps the desktop tests share, on top of the saver's end-to-end steps:
# the real executable in place of the saver's test driver and the signal
# handlers of a process.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

saver="$ZORVANE_BINARY_DIR/zorvane"
hack="$ZORVANE_BINARY_DIR/zorvane-hack"
driver="$saver"  # start_saver runs the real program

# True once process $1 catches signal number $2 (its handler is installed).
catches_signal() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> ($2 - 1)) & 1 ))
}

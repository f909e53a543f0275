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

# Starts the configuration dialog of the real program (`zorvane /c`) with
# NumParticles=321 in the settings file and waits until its window is there;
# sets saver_pid and dialog (empty when it did not appear).
start_config_dialog() {
  mkdir -p "$XDG_CONFIG_HOME"
  printf '[ZorvaneSaver]\r\nNumParticles=321\r\n' >"$settings_file"
  "$saver" /c &
  saver_pid=$!
  dialog=$(await_named_window "^Zorvane OpenGL Screen Saver Configuration\$")
}

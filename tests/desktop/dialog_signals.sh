# SIGTERM, SIGINT and SIGHUP end the configuration dialog as its Cancel
# does: the dialog goes, the exit code is 2, and the settings are stored at
# exit with what the file held (nothing from the dialog's controls).
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

title="Zorvane OpenGL Screen Saver Configuration"
for signal in TERM INT HUP; do
  start_config_dialog
  check "SIG$signal: the dialog appears" test -n "$dialog"
  sleep 0.5
  kill -"$signal" "$saver_pid"
  await_saver 5
  check "SIG$signal: the dialog ends with Cancel's 2 (exit: $outcome)" test "$outcome" = 2
  [ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
  check "SIG$signal: the dialog is gone" test -z "$(xdotool search --name "^$title\$" 2>/dev/null)"
  # The file held one key; a store writes the whole record.
  check "SIG$signal: the settings are stored" test -n "$(setting CameraAngle)"
  check "SIG$signal: ... with the value the file held" test "$(setting NumParticles)" = 321
done
finish

# SIGTERM, SIGINT and SIGHUP end the full-screen saver and the preview the
# way a close does: the window goes, the settings are stored with the camera
# angle the run reached, and the exit code is 0. A signal during start-up,
# before the window exists, is kept and ends the run the same way.
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

make_parent_window || { fail "a parent window to preview in"; finish; exit; }
trap 'kill $parent_pid 2>/dev/null' EXIT

for mode in s p; do
  for signal in TERM INT HUP; do
    rm -f "$settings_file"
    case $mode in
      s) what="full screen"; start_saver /s ;;
      p) what="preview"; start_saver /p "$parent" ;;
    esac || { fail "$what: the window appears"; stop_saver; continue; }
    window=$saver_window
    kill -"$signal" "$saver_pid"
    await_saver 5
    check "$what, SIG$signal: exit code 0 (exit: $outcome)" test "$outcome" = 0
    [ "$outcome" = running ] && stop_saver
    check "$what, SIG$signal: the window is gone" bash -c '! xwininfo -id "$1" >/dev/null 2>&1' _ "$window"
    angle=$(setting CameraAngle)
    check "$what, SIG$signal: the settings hold the camera angle reached ($angle)" greater "${angle:-0}" 0.005
  done
done

# A signal as early as the handlers are there, before any window is made.
rm -f "$settings_file"
"$saver" /s &
saver_pid=$!
for _ in $(seq 500); do
  catches_signal "$saver_pid" 15 && break
  sleep 0.01
done
early_window=$(find_saver_window)
kill -TERM "$saver_pid"
await_saver 5
echo "window at the signal: ${early_window:-none}"
check "a signal during start-up ends the saver with 0 (exit: $outcome)" test "$outcome" = 0
[ "$outcome" = running ] && stop_saver
check "... and the settings are stored" test -s "$settings_file"
check "... and no saver window is left" test -z "$(find_saver_window)"
finish

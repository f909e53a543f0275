# When the window the saver draws on goes away it ends at once with the
# settings stored, and never spins on a dead window: the preview whose
# parent another program destroys (started through zorvane-hack, as the
# screen-saver managers start it), and the full-screen saver whose X server
# dies.
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

make_parent_window || { fail "a parent window to preview in"; finish; exit; }
trap 'kill $parent_pid 2>/dev/null' EXIT
driver="$hack"
start_saver --window-id "$(printf '0x%X' "$parent")" || { fail "the hack's preview appears"; finish; exit; }
check "the hack's pid is the saver's own" test "$(xdotool getwindowpid "$saver_window" 2>/dev/null)" = "$saver_pid"
sleep 1
kill "$parent_pid"
await_saver 3
check "the preview ends within 3 s of its parent's end with exit code 0 (exit: $outcome)" test "$outcome" = 0
[ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
angle=$(setting CameraAngle)
check "the settings hold the camera angle reached ($angle)" greater "${angle:-0}" 0.005

# Last: the X server goes away under the full-screen saver.
rm -f "$settings_file"
driver="$saver"
start_saver /s || { fail "the full-screen saver appears"; finish; exit; }
sleep 1
kill "$ZORVANE_XVFB_PID"
await_saver 3
echo "exit code after the server died: $outcome"
check "the saver ends within 3 s of its X server's end, not by a signal" \
  bash -c '[ "$1" != running ] && [ "$1" -lt 128 ]' _ "$outcome"
[ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
angle=$(setting CameraAngle)
check "the settings hold the camera angle reached ($angle)" greater "${angle:-0}" 0.005
finish

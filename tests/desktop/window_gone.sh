# When the window the saver draws on goes away it ends at once with the
# settings stored, and never spins on a dead window: the preview whose
# parent another program destroys (started through zorvane-hack, as the
# screen-saver managers start it). When the X server itself dies, every mode
# (the configuration dialog, the preview and the full-screen saver) ends
# with 255, the code of a mode that failed, never with a code that a caller
# could take for success (1 is the dialog's OK), and stores the settings.
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

# Starts an X server of this test's own, to be killed under a mode; sets
# own_display and own_xvfb.
start_own_xvfb() {
  local fifo
  fifo=$(mktemp -u "$ZORVANE_SCRATCH/own-display.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 4 -screen 0 800x600x24 -nolisten tcp -noreset 4>"$fifo" >/dev/null 2>&1 &
  own_xvfb=$!
  own_display=
  local number
  read -r -t 20 number <"$fifo" && own_display=":$number"
  rm -f "$fifo"
  [ -n "$own_display" ]
}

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

driver="$saver"
test_display=$DISPLAY

# The X server goes away under the configuration dialog.
if start_own_xvfb; then
  export DISPLAY=$own_display
  start_config_dialog
  check "dialog: it appears on its own server" test -n "$dialog"
  sleep 0.5
  kill "$own_xvfb"
  await_saver 5
  check "dialog: its X server's end ends it with 255, not OK's 1 (exit: $outcome)" test "$outcome" = 255
  [ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
  check "dialog: the settings are stored" test -n "$(setting CameraAngle)"
  check "dialog: ... with the value the file held" test "$(setting NumParticles)" = 321
  wait "$own_xvfb" 2>/dev/null
else
  fail "dialog: an X server of its own"
fi

# The X server goes away under the preview and the window it draws in, a
# few times over: the server's end can come while the preview is in any
# step of its loop (a hang when it came between the two connections' ends
# showed once in a few runs).
for round in 1 2 3; do
  rm -f "$settings_file"
  if start_own_xvfb; then
    export DISPLAY=$own_display
    if make_parent_window; then
      start_saver /p "$parent" || fail "preview: it appears on its own server"
      kill "$own_xvfb"
      await_saver 5
      check "preview, round $round: its X server's end ends it with 255 (exit: $outcome)" test "$outcome" = 255
      [ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
      angle=$(setting CameraAngle)
      check "preview, round $round: the settings hold the camera angle reached ($angle)" greater "${angle:-0}" 0.005
      wait "$parent_pid" 2>/dev/null
    else
      fail "preview: a parent window on its own server"
    fi
    kill "$own_xvfb" 2>/dev/null
    wait "$own_xvfb" 2>/dev/null
  else
    fail "preview: an X server of its own"
  fi
  export DISPLAY=$test_display
done

# Last: the test's own X server goes away under the full-screen saver.
rm -f "$settings_file"
start_saver /s || { fail "the full-screen saver appears"; finish; exit; }
sleep 1
kill "$ZORVANE_XVFB_PID"
await_saver 3
check "full screen: its X server's end ends it within 3 s with 255 (exit: $outcome)" test "$outcome" = 255
[ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
angle=$(setting CameraAngle)
check "full screen: the settings hold the camera angle reached ($angle)" greater "${angle:-0}" 0.005
finish

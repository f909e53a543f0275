# ZORVANE_BACKEND=x11 keeps the saver on X even in a Wayland session: with
# both DISPLAY (a private Xvfb) and WAYLAND_DISPLAY (a live sway) set, the
# forced run makes its window of the saver's class on X and leaves the sway
# output alone, and a key on X ends it; without the variable the same
# environment gets the Wayland back end, which covers the sway output.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"

ZORVANE_BACKEND=x11 DISPLAY=$x_display "${as_user[@]}" "$zorvane" /s &
saver_pid=$!
window=
for _ in $(seq 100); do
  window=$(DISPLAY=$x_display xdotool search --class WindowsScreenSaverClass 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$saver_pid" 2>/dev/null || break
  sleep 0.1
done
check "ZORVANE_BACKEND=x11: the saver's window appears on X" test -n "$window"
sleep 0.5
check "the sway output still shows the desktop" test "$(pixel_at "$cover_x" "$cover_y")" = "$ZORVANE_DESKTOP_COLOUR"
DISPLAY=$x_display xdotool key a
await_saver 10
check "a key on X ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0

require_wayland_back_end
DISPLAY=$x_display start_wayland_saver
check "without ZORVANE_BACKEND the saver covers the sway output instead" kill -0 "$saver_pid"
check "and makes no window on X" \
  test -z "$(DISPLAY=$x_display xdotool search --class WindowsScreenSaverClass 2>/dev/null)"
stop_wayland_saver

finish

# The idle daemon starts the saver: `swayidle -w timeout 1 'zorvane /s'`
# covers the output once the seat has been idle a second, a key then ends
# the saver (the desktop shows again, the settings file is written), and
# the daemon starts it again at the next idle second.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

covered() { [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ]; }
# Waits up to 10 s until the output is covered ($1 yes) or shows the
# desktop ($1 no).
await_cover() {
  for _ in $(seq 100); do
    if covered; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    sleep 0.1
  done
  return 1
}

hold_keyboard || fail "a held keyboard appears on the seat"
as_user_in_background swayidle -w timeout 1 "$zorvane /s"
check "swayidle starts the saver: the output is covered within 10 s" await_cover yes
sleep 0.5
press a
check "a key ends it: the desktop shows again" await_cover no
for _ in $(seq 50); do [ -s "$settings_file" ] && break; sleep 0.1; done
check "the saver stored its settings" grep -q '^CameraAngle=' "$settings_file"
check "after the next idle second it is started again" await_cover yes
press a
check "and ends again by a key" await_cover no

finish

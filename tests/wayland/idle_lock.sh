# The idle line the README gives, with short times: `swayidle -w timeout 1
# 'zorvane /s' timeout 3 'swaylock ...'` waits for the saver, so the locker
# does not start under it; the lock whose time came while the saver was up
# starts once a key has closed the saver, and shows its colour.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

locker_colour="255 0 0"
hold_keyboard || fail "a held keyboard appears on the seat"
as_user_in_background swayidle -w timeout 1 "$zorvane /s" timeout 3 "swaylock -c ff0000"
for _ in $(seq 100); do
  [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] && break
  sleep 0.1
done
check "swayidle starts the saver" test "$(pixel_at "$cover_x" "$cover_y")" = "0 0 0"
# Past the lock's time.
sleep 4
check "the saver is still what shows after the lock's time" test "$(pixel_at "$cover_x" "$cover_y")" = "0 0 0"
press a
for _ in $(seq 100); do
  [ "$(pixel_at "$cover_x" "$cover_y")" = "$locker_colour" ] && break
  sleep 0.1
done
check "a key closes the saver, and then the locker shows" \
  test "$(pixel_at "$cover_x" "$cover_y")" = "$locker_colour"

finish

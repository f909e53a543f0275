# The keyboard leaving the saver ends it, so that a locker started while it
# is up takes over at once: swaylock, started over `zorvane /s`, must leave
# the output showing the locker's colour and the saver ended with exit code
# 0. (Sway 1.7 and swaylock 1.7 lock with the input inhibitor and an overlay
# of their own: the saver sees its keyboard leave its surface and enter that
# same surface again at once; a move between our outputs' surfaces, as
# full_screen.sh's start has, enters another one.)
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

hold_keyboard || fail "a held keyboard appears on the seat"
start_pointer
start_wayland_saver || { fail "the saver covers the output"; finish; exit; }
as_user_in_background swaylock -c ff0000
await_saver 10
check "a locker taking the keyboard ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
for _ in $(seq 50); do [ "$(pixel_at 100 100)" = "255 0 0" ] && break; sleep 0.1; done
check "the locker's colour shows" test "$(pixel_at 100 100)" = "255 0 0"

finish

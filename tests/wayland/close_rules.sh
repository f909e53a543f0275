# What ends `zorvane /s` on sway and what does not, acted out with the seat's
# own input: a key, each button, a pointer movement of more than 4 pixels
# (|dx| + |dy|, from where the pointer entered) end it with exit code 0; a
# movement of 4 leaves it running until one pixel more (keyboard_leave.sh
# has the keyboard leaving for a locker). Each case is a fresh run, with a
# held keyboard and the pointer at the output's centre before it starts.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

hold_keyboard || fail "a held keyboard appears on the seat"
start_pointer

# name | action | what follows: "closes", or "stays" and then the action
# that closes it
cases=(
  "a key press|press a|closes"
  "Escape|press -k Escape|closes"
  "the left button|pointer click 272|closes"
  "the right button|pointer click 273|closes"
  "the middle button|pointer click 274|closes"
  "a movement of 5 to the right|pointer by 5 0|closes"
  "a movement of 3 left and 2 up|pointer by -3 -2|closes"
  "a movement of 4|pointer by 4 0|stays|pointer by 0 1"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name action expect closer <<<"$entry"
  pointer to 640 360 1280 720
  start_wayland_saver || { fail "$name: the saver starts"; continue; }
  $action
  if [ "$expect" = closes ]; then
    await_saver 10
    check "$name ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
  else
    sleep 1.5
    check "$name leaves the saver running" kill -0 "$saver_pid"
    $closer
    await_saver 10
    check "$name, then one pixel more, ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0
  fi
  stop_wayland_saver
done

finish

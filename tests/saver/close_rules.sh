# What ends the full-screen saver and what does not, acted out with real
# input: a key, a button, a pointer movement of more than 4 pixels
# (|dx| + |dy|) and the loss of focus end it with exit code 0; a movement of
# 4, or small ones adding up to 4, leave it running until the sum passes 4.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

make_parent_window 100x100+0+0
other_pid=$parent_pid
other_window=$parent
trap 'kill $other_pid 2>/dev/null' EXIT

# name | action | what follows: "closes", or "stays" and then the action
# that closes it
cases=(
  "a key press|xdotool key a|closes"
  "a key with Alt|xdotool key alt+x|closes"
  "the left button|xdotool click 1|closes"
  "the right button|xdotool click 3|closes"
  "the middle button|xdotool click 2|closes"
  "a movement of 5 to the right|xdotool mousemove_relative -- 5 0|closes"
  "a movement of 3 left and 2 up|xdotool mousemove_relative -- -3 -2|closes"
  "a movement of 4|xdotool mousemove_relative -- 4 0|stays|xdotool mousemove_relative -- 0 1"
  "movements of 1+1, 1+1 adding up to 4|xdotool mousemove_relative -- 1 1 sleep 0.2 mousemove_relative -- 1 1|stays|xdotool mousemove_relative -- 1 0"
  "the focus going to another window|xdotool windowfocus $other_window|closes"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name action expect closer <<<"$entry"
  xdotool mousemove 640 360
  start_saver s || { fail "$name: the saver starts"; continue; }
  $action
  if [ "$expect" = closes ]; then
    await_saver 5
    check "$name ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
  else
    sleep 1.5
    check "$name leaves the saver running" kill -0 "$saver_pid"
    $closer
    await_saver 5
    check "$name, then one pixel more, ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0
  fi
  stop_saver
done

finish

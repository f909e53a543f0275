# A second full-screen start while one saver is up returns 0 at once,
# makes no window of its own and brings the running saver to the top.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

xdotool mousemove 640 360
start_saver s || { fail "the first saver starts"; finish; exit; }
first=$saver_pid

xlogo -geometry 200x200+100+100 &
other_pid=$!
trap 'kill $other_pid 2>/dev/null' EXIT
sleep 1
top=$(top_window)
check "another window has gone on top of the saver" test "$((top))" != "$saver_window"

"$driver" s &
second=$!
saver_pid=$second
await_saver 3
check "the second start ends with exit code 0 (exit: $outcome)" test "$outcome" = 0
check "there is still one saver window" test "$(xdotool search --class WindowsScreenSaverClass | wc -l)" = 1
top=$(top_window)
check "the running saver is brought to the top" test "$((top))" = "$saver_window"
check "the running saver goes on" kill -0 "$first"

saver_pid=$first
xdotool key a
await_saver 5
check "the running saver still closes with exit code 0 (exit: $outcome)" test "$outcome" = 0
finish

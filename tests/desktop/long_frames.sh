# The real saver wakes at once even while it draws a frame that takes
# seconds (2,000,000 particles full screen, some 14 s and up to 1.1 GB
# here): a key, a button, a pointer movement beyond 4 pixels, the focus going
# to another window and SIGTERM take the window off the screen, and free the
# keyboard and the pointer for another program, long before the frame would
# end; a movement of 4 does not. The process then ends within seconds,
# leaving the rest of the frame undrawn, with exit code 0 and the settings
# stored as any close stores them: the camera angle shows the one animation
# step that the frame took. SIGTERM ends a preview of that size as promptly.
# An X server that dies under a long frame ends the saver with 255, as at any
# count. The bounds here are generous for a loaded machine;
# bench/saver/wake_latency.sh measures the real figures.
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

probe="$ZORVANE_BINARY_DIR/close_latency_probe"
count=2000000
bound_ms=1000
end_bound_ms=5000

make_parent_window 1280x720+0+0 || { fail "a parent window to preview in"; finish; exit; }
# Another program's window to give the focus to.
xclock -geometry 100x100+0+0 &
other_pid=$!
trap 'kill $other_pid $parent_pid 2>/dev/null' EXIT
other_window=$(await_class_window xclock)
[ -n "$other_window" ] || fail "another program's window"

# Settings with the camera angle at 0 and animated: it grows by 0.001 a frame.
write_settings() {
  mkdir -p "$(dirname "$settings_file")"
  printf '[ZorvaneSaver]\r\nNumParticles=%s\r\nCameraAngle=0\r\nAnimateCameraAngle=1\r\nCameraAngleAnimationSpeed=1\r\n' \
    "$count" >"$settings_file"
}

# The probe's figure $1 from its line in $2 ("none" when it did not come).
figure() { sed -n "s/.*$1=\([^ ]*\).*/\1/p" <<<"$2"; }
# Whether the figure $1 came and is below $2 (the window's bound by default).
within_bound() { [ "$1" != none ] && [ -n "$1" ] && awk -v v="$1" -v b="${2:-$bound_ms}" 'BEGIN { exit !(v < b) }'; }

# Checks the probe's line $2 for the case named $1, then the end of the
# saver: within seconds, with exit code 0, all the settings stored and one
# animation step's camera angle among them.
check_prompt_close() {
  local name=$1 line=$2
  echo "$name: $line"
  check "$name: the window leaves the screen within $bound_ms ms ($(figure window_ms "$line") ms)" \
    within_bound "$(figure window_ms "$line")"
  check "$name: the keyboard and pointer are free within $bound_ms ms ($(figure input_free_ms "$line") ms)" \
    within_bound "$(figure input_free_ms "$line")"
  check "$name: ... while the saver still runs" test "$(figure alive_when_free "$line")" = 1
  check "$name: the process ends within $end_bound_ms ms, the frame in progress left undrawn ($(figure exit_ms "$line") ms)" \
    within_bound "$(figure exit_ms "$line")" "$end_bound_ms"
  await_saver 120
  check "$name: the saver ends with exit code 0 (exit: $outcome)" test "$outcome" = 0
  [ "$outcome" = running ] && stop_saver
  local frames stored
  frames=$(awk -v a="$(setting CameraAngle)" 'BEGIN { printf "%.0f", a / 0.001 }')
  check "$name: the settings are stored with the animation step of the frame in progress, and no other ($frames steps)" \
    test "$frames" = 1
  stored=$(grep -c '^[A-Za-z]*=' "$settings_file")
  check "$name: ... all twenty of them ($stored)" test "$stored" = 20
}

# name | probe's mode | command (SAVER is the saver's pid)
cases=(
  "a key|--from-input|xdotool key a"
  "the left button|--from-input|xdotool click 1"
  "a movement of 5|--from-input|xdotool mousemove_relative -- 3 -2"
  "the focus going to another window|--from-command|xdotool windowfocus $other_window"
  "SIGTERM|--from-command|kill -TERM SAVER"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name mode command <<<"$entry"
  write_settings
  xdotool mousemove 640 360
  start_saver /s || { fail "$name: the saver starts"; continue; }
  line=$("$probe" "$mode" "$saver_window" "$saver_pid" -- ${command//SAVER/$saver_pid})
  check_prompt_close "$name" "$line"
done

# Movements that add up to 4 leave it; one pixel more closes it.
write_settings
xdotool mousemove 640 360
if start_saver /s; then
  xdotool mousemove_relative -- 2 1
  xdotool mousemove_relative -- 0 1
  sleep 1.5
  check "movements of 4 in all leave the window on the screen during the frame" \
    bash -c 'xwininfo -id "$1" | grep -q "Map State: IsViewable"' _ "$saver_window"
  check "... and the saver running" kill -0 "$saver_pid"
  check_prompt_close "then one pixel more" \
    "$("$probe" --from-input "$saver_window" "$saver_pid" -- xdotool mousemove_relative -- 1 0)"
else
  fail "the saver starts for the small movements"
fi

# The preview, as large as the screen so that its frames take as long.
write_settings
if start_saver /p "$parent"; then
  check_prompt_close "the preview, SIGTERM" \
    "$("$probe" --from-command "$saver_window" "$saver_pid" -- kill -TERM "$saver_pid")"
  check "... and its parent stays" bash -c 'xwininfo -id "$1" >/dev/null' _ "$parent"
else
  fail "the preview starts"
fi

# The X server dies under a long frame.
fifo="$ZORVANE_SCRATCH/own-display"
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 1280x720x24 -nolisten tcp -noreset 4>"$fifo" >/dev/null 2>&1 &
own_xvfb=$!
read -r -t 20 number <"$fifo" && own_display=":$number"
if [ -n "${own_display:-}" ]; then
  write_settings
  DISPLAY=$own_display "$saver" /s &
  saver_pid=$!
  for _ in $(seq 100); do
    DISPLAY=$own_display xdotool search --class WindowsScreenSaverClass >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  kill "$own_xvfb"
  wait "$own_xvfb" 2>/dev/null
  await_saver 120
  check "a server that dies under a long frame ends the saver with 255 (exit: $outcome)" test "$outcome" = 255
  [ "$outcome" = running ] && stop_saver
  check "... with the settings stored" test -s "$settings_file"
else
  fail "an X server of the test's own"
fi
finish

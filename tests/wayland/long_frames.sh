# The real saver on sway leaves the screen at once even while a frame takes
# seconds (2,000,000 particles, some 8 s a frame here): a key, the left
# button, a pointer movement of 5 pixels and SIGTERM take its surface off
# the output, so that the desktop shows again, long before the frame would
# end; movements of 4 in all do not; a locker that takes the keyboard ends
# it as promptly. The process then ends within seconds,
# leaving the rest of the frame undrawn, with exit code 0 and the settings
# stored as any close stores them. The figure's surface shows nothing
# before its first frame, so each case waits for that frame and acts during
# the second: the camera angle stored shows the animation steps of the
# frame shown and of the frame in progress, and no other. The bounds here
# are generous for a loaded machine; bench/saver/wayland_wake_latency.sh
# measures the real figures.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

count=2000000
bound_ms=1000
end_bound_ms=5000
first_frame_s=120

hold_keyboard || fail "a held keyboard appears on the seat"
start_pointer

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Whether the figure $1 came and is below $2.
below() { [ "$1" != none ] && [ "$1" -lt "$2" ]; }

# Starts the saver on settings with the camera angle at 0 and animated (it
# grows by 0.001 a frame) and waits until its first frame covers the cover
# spot; false when it ends or takes longer than first_frame_s.
start_long_saver() {
  write_settings "NumParticles=$count" CameraAngle=0 AnimateCameraAngle=1 CameraAngleAnimationSpeed=1
  "${as_user[@]}" "$zorvane" /s &
  saver_pid=$!
  for _ in $(seq $((first_frame_s * 10))); do
    kill -0 "$saver_pid" 2>/dev/null || { echo "zorvane ended before its first frame" >&2; return 1; }
    [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] && { sleep 0.5; return 0; }
    sleep 0.1
  done
  echo "zorvane showed no first frame within $first_frame_s s" >&2
  return 1
}

# Acts out the command $2 for the case named $1 during the second frame,
# then checks that the colour $3 (the desktop's by default) shows at the
# cover spot within bound_ms, and
# that the saver ends within end_bound_ms with exit code 0, all the settings
# stored and two animation steps' camera angle among them.
check_prompt_close() {
  local name=$1 colour=${3:-$ZORVANE_DESKTOP_COLOUR} acted gone_ms=none end_ms=none frames stored
  acted=$(now_ms)
  $2
  for _ in $(seq 100); do
    if [ "$(pixel_at "$cover_x" "$cover_y")" = "$colour" ]; then
      gone_ms=$(($(now_ms) - acted))
      break
    fi
    sleep 0.02
  done
  for _ in $(seq $((end_bound_ms / 20 + 100))); do
    kill -0 "$saver_pid" 2>/dev/null || { end_ms=$(($(now_ms) - acted)); break; }
    sleep 0.02
  done
  check "$name: the saver leaves the output within $bound_ms ms ($gone_ms ms)" \
    below "$gone_ms" "$bound_ms"
  check "$name: the process ends within $end_bound_ms ms, the frame in progress left undrawn ($end_ms ms)" \
    below "$end_ms" "$end_bound_ms"
  await_saver 120
  check "$name: the saver ends with exit code 0 (exit: $outcome)" test "$outcome" = 0
  stop_wayland_saver
  frames=$(awk -v a="$(setting CameraAngle)" 'BEGIN { printf "%.0f", a / 0.001 }')
  check "$name: the settings are stored with the steps of the frame shown and the frame in progress, and no other ($frames steps)" \
    test "$frames" = 2
  stored=$(grep -c '^[A-Za-z]*=' "$settings_file")
  check "$name: ... all twenty of them ($stored)" test "$stored" = 20
}

terminate_saver() { kill -TERM "$saver_pid"; }

# name | command
cases=(
  "a key|press a"
  "the left button|pointer click 272"
  "a movement of 5|pointer by 3 -2"
  "SIGTERM|terminate_saver"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name command <<<"$entry"
  pointer to 640 360 1280 720
  start_long_saver || { fail "$name: the saver starts"; stop_wayland_saver; continue; }
  check_prompt_close "$name" "$command"
done

# Movements that add up to 4 leave it; one pixel more closes it.
pointer to 640 360 1280 720
if start_long_saver; then
  pointer by 2 1
  pointer by 0 1
  sleep 1.5
  check "movements of 4 in all leave the saver on the output during the frame" \
    test "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR"
  check "... and the saver running" kill -0 "$saver_pid"
  check_prompt_close "then one pixel more" "pointer by 1 0"
else
  fail "the saver starts for the small movements"
  stop_wayland_saver
fi
# A locker started over the saver takes the keyboard (last: it keeps the
# seat): the saver ends as promptly, and the locker's colour shows.
start_locker() { as_user_in_background swaylock -c ff0000; }
pointer to 640 360 1280 720
if start_long_saver; then
  check_prompt_close "a locker taking the keyboard" start_locker "255 0 0"
else
  fail "the saver starts for the locker"
  stop_wayland_saver
fi
finish

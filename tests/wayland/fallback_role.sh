# The fallback role, a full-screen xdg toplevel, where the compositor has no
# layer shell: on weston's headless back end (no seat, no screenshots) the
# saver is configured and draws, frame after frame, which the camera angle
# it stores shows, and it ends with exit code 0 on SIGTERM. On sway it is
# tried with the back end told to leave the layer shell alone.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

compositor_name=${1:-weston}
if [ "$compositor_name" = sway ]; then
  missing_in_back_end "it has no switch that leaves sway's layer shell unused (only ZORVANE_BACKEND, which picks x11 or wayland)"
fi
write_settings "CameraAngle=0" "AnimateCameraAngle=1" "CameraAngleAnimationSpeed=1"
"${as_user[@]}" "$zorvane" /s &
saver_pid=$!
sleep 2
check "the saver runs on $compositor_name" kill -0 "$saver_pid"
kill "$saver_pid"
await_saver 10
check "SIGTERM ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0
angle=$(setting CameraAngle)
echo "camera angle after 2 s on $compositor_name: $angle"
check "it drew frames: the camera angle moved on from 0" greater "$angle" 0.01

finish

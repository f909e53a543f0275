# The fallback role, a full-screen xdg toplevel, where the compositor has no
# layer shell: on weston's headless back end (no seat, no screenshots) the
# saver is configured and draws, frame after frame, which the camera angle
# it stores shows, and it ends with exit code 0 on SIGTERM. On sway, told by
# ZORVANE_WAYLAND_SHELL=xdg to leave the layer shell unused, it is seen as
# a user sees it: sway lists it as a full-screen window (a layer surface is
# no window of sway's tree), sized to the output although sway's first
# configure is 0x0; it covers the output with the figure drawn, and closes
# on a key with exit code 0.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

compositor_name=${1:-weston}
write_settings "CameraAngle=0" "AnimateCameraAngle=1" "CameraAngleAnimationSpeed=1"

if [ "$compositor_name" = sway ]; then
  export ZORVANE_WAYLAND_SHELL=xdg
  hold_keyboard || fail "a held keyboard appears on the seat"
  start_pointer 200 600
  start_wayland_saver || { fail "the saver covers the output"; finish; exit; }
  view=$("${as_user[@]}" swaymsg -t get_tree -r |
    jq -c '[recurse(.nodes[]?, .floating_nodes[]?) | select(.name == "Screen Saver")
            | {fullscreen_mode, width: .rect.width, height: .rect.height}]')
  echo "sway's windows named Screen Saver: $view"
  check "sway lists the saver as a full-screen window of the output's size" \
    test "$view" = "[{\"fullscreen_mode\":1,\"width\":$output_width,\"height\":$output_height}]"
  shot_output 1 "$wayland_shots/xdg.png"
  left=$(desktop_pixels "$wayland_shots/xdg.png")
  check "nothing of the desktop is left on the output ($left pixels of its colour)" test "$left" = 0
  read -r lit _ <<<"$(pixel_counts "$wayland_shots/xdg.png")"
  check "the figure is drawn ($lit lit pixels)" test "$lit" -gt 500
  press a
  await_saver 10
  check "a key ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0
else
  "${as_user[@]}" "$zorvane" /s &
  saver_pid=$!
  sleep 2
  check "the saver runs on $compositor_name" kill -0 "$saver_pid"
  kill "$saver_pid"
  await_saver 10
  check "SIGTERM ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0
fi
angle=$(setting CameraAngle)
echo "camera angle after the run on $compositor_name: $angle"
check "it drew frames: the camera angle moved on from 0" greater "$angle" 0.01

finish

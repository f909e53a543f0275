# The saver draws one frame per refresh: Xvfb reports no refresh rate, so
# the full-screen saver and the preview keep to 60 frames a second (counted
# by the stored camera angle, which grows by 0.001 radian a frame), where
# unpaced they draw several times as many.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
mkdir -p "$XDG_CONFIG_HOME"

# Settings of a known start: the camera angle at 0 and growing a step a frame.
counting_settings() {
  printf '[ZorvaneSaver]\r\nCameraAngle=0\r\nAnimateCameraAngle=1\r\nCameraAngleAnimationSpeed=1\r\n' >"$settings_file"
}

# The frames of a run of $1 seconds after the window showed, the saver
# started with the words that follow: the full-screen saver closed by a key,
# the preview by its parent going away (the settings are stored either way).
frames_of_run() {
  local span=$1; shift
  counting_settings
  [ "$1" = p ] && { make_parent_window || return 1; set -- p "$parent"; sleep 0.3; }
  start_saver "$@" || return 1
  sleep "$span"
  if [ "$1" = p ]; then kill "$parent_pid"; else xdotool key a; fi
  await_saver 5
  awk -v a="$(setting CameraAngle)" 'BEGIN { printf "%.0f\n", a / 0.001 }'
}

# Frames per second over two seconds: a run two seconds longer than another,
# so that start-up and close cancel out.
frame_rate() {
  local short long
  short=$(frames_of_run 0.5 "$@") && long=$(frames_of_run 2.5 "$@") || { echo 0; return; }
  awk -v s="$short" -v l="$long" 'BEGIN { printf "%.1f\n", (l - s) / 2 }'
}

in_band() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

xdotool mousemove 640 360
rate=$(frame_rate s)
check "the full-screen saver draws 60 frames a second, within 50 to 70 ($rate)" in_band "$rate" 50 70
unpaced=$(frame_rate --unpaced s)
check "unpaced it draws more than that ($unpaced)" greater "$unpaced" "$(awk -v r="$rate" 'BEGIN { print r * 1.3 }')"

rate=$(frame_rate p)
check "the preview draws 60 frames a second, within 50 to 70 ($rate)" in_band "$rate" 50 70

finish

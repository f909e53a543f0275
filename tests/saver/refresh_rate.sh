# The saver keeps to the refresh rate that RandR reports for its monitor, not
# to a fixed one: on Xorg with the dummy driver
# (tests/support/xorg/dummy-refresh.conf) it draws 60 frames a second in the
# 60 Hz mode, 75 in the 75 Hz mode, and a switch of mode while it runs
# changes its pace.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
mkdir -p "$XDG_CONFIG_HOME"

output=$(xrandr | awk '/ connected/ { print $1; exit }')
set_mode() { xrandr --output "$output" --mode "$1"; }
current_rate() { xrandr | awk '/\*/ { for (i = 2; i <= NF; i++) if ($i ~ /\*/) { sub(/[*+]+/, "", $i); print $i; exit } }'; }

# The frames of a full-screen run that lasts $1 seconds after its window
# showed; with $2, the mode switches to $2 half a second after the window
# showed.
frames_of_run() {
  printf '[ZorvaneSaver]\r\nCameraAngle=0\r\nAnimateCameraAngle=1\r\nCameraAngleAnimationSpeed=1\r\n' >"$settings_file"
  xdotool mousemove 640 360
  start_saver s || return 1
  if [ -n "${2:-}" ]; then
    sleep 0.5
    set_mode "$2"
    sleep "$(awk -v s="$1" 'BEGIN { print s - 0.5 }')"
  else
    sleep "$1"
  fi
  xdotool key a
  await_saver 5
  awk -v a="$(setting CameraAngle)" 'BEGIN { printf "%.0f\n", a / 0.001 }'
}

# Frames per second over the four seconds by which two runs differ; $1 the
# mode to start in, $2 the mode to switch to during the runs (optional). A
# start that a loaded machine delays in one run but not the other shows as
# frames gained or lost; four seconds keep that well inside the band.
frame_rate() {
  local short long
  set_mode "$1"
  short=$(frames_of_run 1 "${2:-}") || { echo 0; return; }
  set_mode "$1"
  long=$(frames_of_run 5 "${2:-}") || { echo 0; return; }
  awk -v s="$short" -v l="$long" 'BEGIN { printf "%.1f\n", (l - s) / 4 }'
}

in_band() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

set_mode 1280x720_60
check "the server's mode runs at 60 Hz ($(current_rate))" test "$(current_rate)" = 60.00
rate=$(frame_rate 1280x720_60)
check "at 60 Hz the saver draws 60 frames a second, within 50 to 70 ($rate)" in_band "$rate" 50 70

set_mode 1280x720_75
check "the other mode runs at 75 Hz ($(current_rate))" test "$(current_rate)" = 75.00
rate=$(frame_rate 1280x720_75)
check "at 75 Hz it draws 75 frames a second, within 67 to 83 ($rate)" in_band "$rate" 67 83

rate=$(frame_rate 1280x720_60 1280x720_75)
check "switched from 60 to 75 Hz while it runs, it draws 75 a second, within 67 to 83 ($rate)" in_band "$rate" 67 83

finish

# The saver run whose frames are counted, shared by the frame-rate and
# display-cost benchmarks; sourced after $driver (saver_driver) and $ini (the
# settings file) are set, on a private Xvfb.
#
# The saver's frames are counted by its stored camera angle, which grows by
# 0.001 radian a frame (it wraps after 6283 frames, which no run reaches).

# Settings for N = $1 with only the camera angle moving, from 0.
write_counting_settings() {
  printf '[ZorvaneSaver]\r\nNumParticles=%s\r\nCameraAngle=0\r\nAnimateCameraAngle=1\r\nCameraAngleAnimationSpeed=1\r\n' "$1" >"$ini"
}

# Runs the saver for $2 seconds from its window's showing, with N = $1, the
# driver's words in $3 (zero or more) and the environment that follows;
# prints "frames wall cpu".
run_counted_saver() {
  local n=$1 seconds=$2 words=$3
  shift 3
  write_counting_settings "$n"
  xdotool mousemove 10 10
  local timing="$ZORVANE_SCRATCH/timing"
  # shellcheck disable=SC2086  # $words is split into the driver's words
  ( TIMEFORMAT='%3R %3U %3S'; time env "$@" "$driver" $words s >/dev/null 2>&1 ) 2>"$timing" &
  local pid=$!
  # The span starts when the window shows, so that a slow start in one of
  # two runs does not count as frames.
  for _ in $(seq 400); do
    xdotool search --onlyvisible --class WindowsScreenSaverClass >/dev/null 2>&1 && break
    sleep 0.01
  done
  sleep "$seconds"
  xdotool key a
  wait "$pid"
  local angle wall user sys
  angle=$(sed -n 's/^CameraAngle=//p' "$ini" | tr -d '\r')
  read -r wall user sys <"$timing"
  awk -v a="$angle" -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f %s %.3f\n", a / 0.001, w, u + s }'
}

# Shared steps of the end-to-end tests of the real zorvane.scr under Wine
# (run-isolated.sh --wine): start it with a command-line tail, wait for its
# windows (Wine makes an X window of class zorvane.scr for each, unmapped
# first), and find the settings file in the session's prefix. The checks,
# await_saver, screenshots and pixel counts are the end-to-end library's.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
scr="$ZORVANE_BINARY_DIR/windows-i686/zorvane.scr"
cd "$ZORVANE_SCRATCH" || exit 1
# The user's application-data folder of the prefix (platform/windows/user_profile).
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
settings_file="$appdata/Zorvane/zorvane.ini"
# The section's twenty keys, in the order the saver writes them.
settings_keys=(Rotation AnimateRotation RotationAnimationSpeed DeltaAngle AnimateDeltaAngle DeltaAngleAnimationSpeed
  AnimateColor UseLighting ColorAnimationSpeed AnimateParticle ParticleAnimationSpeed NumParticles
  MinParticleSize MaxParticleSize ChromaDepthMode CameraAngle AnimateCameraAngle CameraAngleAnimationSpeed
  TextureFileName AlphaTextureFileName)

# Starts the saver with the given tail (wine passes each word on); sets
# saver_pid.
start_scr() {
  wine "$scr" "$@" &
  saver_pid=$!
}

# The first shown window of the saver titled exactly $1 (decimal id), waited
# for up to fifteen seconds (a cold start takes Wine about a second); nothing
# when none shows or the saver ends first.
await_scr_window() {
  local window=
  for _ in $(seq 150); do
    for window in $(xdotool search --onlyvisible --class zorvane.scr 2>/dev/null); do
      [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && break 2
    done
    window=
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$window"
}

# Ends a saver still running after a failed step, so the next one starts
# alone.
kill_scr() {
  if [ -n "$saver_pid" ] && kill -0 "$saver_pid" 2>/dev/null; then
    kill "$saver_pid"
    wait "$saver_pid" 2>/dev/null
  fi
  saver_pid=
}

# Runs /s on the settings file as it stands and closes it with a key once
# its screenshot is lit by more than 100 pixels, or after three seconds of
# frames when it stays dark. Sets lit (the last screenshot's lit pixels) and
# outcome (the exit code; "no window" when it shows none and runs on); $1
# names the run and its screenshot.
run_full_screen_and_close() {
  lit=0
  xdotool mousemove 640 360
  start_scr /s
  if [ -z "$(await_scr_window "Screen Saver")" ]; then
    await_saver 1
    [ "$outcome" = running ] && outcome="no window"
    kill_scr
    return
  fi
  for _ in $(seq 15); do
    sleep 0.2
    screenshot "$shots/$1.png"
    read -r lit _ <<<"$(pixel_counts "$shots/$1.png")"
    [ "$lit" -gt 100 ] && break
  done
  xdotool key a
  await_saver 10
  kill_scr
}

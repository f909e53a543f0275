# The settings file that the real zorvane.scr /s leaves under Wine, in the
# user's application-data folder of the session's prefix: the section
# ZorvaneSaver with its twenty keys in the file's order, CRLF line ends,
# and the three animated angles moved on from where a start file put them,
# while the keys that nothing animates keep their values.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"

# Runs /s until it draws, then closes it with a key; $1 names the run.
run_full_screen() {
  start_scr /s
  if [ -z "$(await_scr_window "Screen Saver")" ]; then
    fail "the full-screen window appears ($1)"
    kill_scr
    return 1
  fi
  sleep 1  # some hundred frames, so the angles move on
  xdotool key a
  await_saver 10
  check "a key closes it with exit code 0 ($1; exit: $outcome)" test "$outcome" = 0
}

# Checks the file's layout: the section's line first, then the twenty keys
# in order, nothing else, every line ended by CRLF. $1 names the run.
check_layout() {
  local expected actual
  expected=$(printf '[ZorvaneSaver]\n'; printf '%s\n' "${settings_keys[@]}")
  actual=$(tr -d '\r' <"$settings_file" | sed 's/=.*//')
  check "the file holds [ZorvaneSaver] and the twenty keys in order ($1)" test "$actual" = "$expected"
  local lines crlf
  lines=$(wc -l <"$settings_file")
  crlf=$(grep -c $'\r$' "$settings_file")
  check "each of its $lines lines ends with CRLF ($crlf do; $1)" test "$lines" = 21 -a "$crlf" = 21
}

echo "== without a settings file"
check "the session starts without one ($settings_file)" test -n "$appdata" -a ! -e "$settings_file"
if run_full_screen fresh; then
  check "the run leaves the file in the user's folder" test -f "$settings_file"
  check_layout fresh
  check "the camera angle has moved on from the default 0 ($(setting CameraAngle))" greater "$(setting CameraAngle)" 0
fi

echo "== from a start file"
# The twenty keys with values of their own and LF line ends; the three
# angles animated.
mkdir -p "$(dirname "$settings_file")"
cat >"$settings_file" <<'INI'
[ZorvaneSaver]
Rotation=10.000000
AnimateRotation=1
RotationAnimationSpeed=50
DeltaAngle=20.000000
AnimateDeltaAngle=1
DeltaAngleAnimationSpeed=50
AnimateColor=0
UseLighting=0
ColorAnimationSpeed=7
AnimateParticle=1
ParticleAnimationSpeed=9
NumParticles=600
MinParticleSize=0.300000
MaxParticleSize=0.800000
ChromaDepthMode=1
CameraAngle=1.000000
AnimateCameraAngle=1
CameraAngleAnimationSpeed=5
TextureFileName=colour.bmp
AlphaTextureFileName=alpha.bmp
INI
if run_full_screen start-file; then
  check_layout start-file
  camera=$(setting CameraAngle)
  check "the camera angle has grown from 1 ($camera)" greater "$camera" 1
  check "the turning angle has moved from 10 degrees ($(setting Rotation))" test "$(setting Rotation)" != 10.000000
  check "the coil angle has moved from 20 degrees ($(setting DeltaAngle))" test "$(setting DeltaAngle)" != 20.000000
  for pair in AnimateColor=0 UseLighting=0 ColorAnimationSpeed=7 ParticleAnimationSpeed=9 NumParticles=600 \
      MinParticleSize=0.300000 MaxParticleSize=0.800000 CameraAngleAnimationSpeed=5 \
      TextureFileName=colour.bmp AlphaTextureFileName=alpha.bmp; do
    check "$pair is kept" test "$(setting "${pair%%=*}")" = "${pair#*=}"
  done
fi
echo "the file after the second run:"
tr -d '\r' <"$settings_file"

finish

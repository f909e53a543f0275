# Hostile settings files under Wine change nothing but the picture: the
# real zorvane.scr /s still draws and closes with exit code 0 on a key, the
# values it used are what the file's reading gives (the integer part of a
# count, a number too large for its field held at the field's end, zero for
# text that is not a number in a new process, a count the scene cannot run
# with replaced by 1000), the store at the run's end writes them back, and
# the file keeps every line that is not one of the saver's keys.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"
mkdir -p "$(dirname "$settings_file")"
long_path=$(printf 'x%.0s' $(seq 300))
long_line=$(head -c 100000 /dev/zero | tr '\0' y)
float_max=340282346638528859811704183484516925440.000000

# Each case writes the file. Its expectations after the run: "drawn" for a
# screenshot lit by the figure, KEY=VALUE, "near:KEY=V" for a value within
# 0.00001 of V, "grown:KEY" for a value above 0 (an animated angle that
# shows frames were run), "line:TEXT" for a line that stays in the file (CR
# removed).
numbers() {
  printf '%s\r\n' '[Other]' 'keep=1' '; a comment' '[ZorvaneSaver]' 'NumParticles=2500.9' \
    'RotationAnimationSpeed=0' 'AnimateRotation=5' 'Rotation=inf' 'DeltaAngleAnimationSpeed=-7' \
    'ColorAnimationSpeed=99999999999' 'ParticleAnimationSpeed=abc' 'CameraAngleAnimationSpeed=' 'AnimateColor=0.9' \
    'UseLighting=x' 'ChromaDepthMode=-1' "TextureFileName=$long_path" 'Unknown=kept' '[Tail]' 'last=1'
}
numbers_expect=(drawn NumParticles=2500 RotationAnimationSpeed=0 AnimateRotation=1 Rotation=0.000000
  DeltaAngleAnimationSpeed=-7 ColorAnimationSpeed=2147483647 ParticleAnimationSpeed=0 CameraAngleAnimationSpeed=0
  AnimateColor=0 UseLighting=0 ChromaDepthMode=1 "TextureFileName=${long_path:0:259}" "line:[Other]" "line:keep=1"
  "line:; a comment" "line:Unknown=kept" "line:[Tail]" "line:last=1")

# The fuzzers' seed of binary junk: control bytes, a UTF-16 mark and a NUL
# inside a line, a value cut by a NUL, numbers far beyond their fields.
junk() { cat "$ZORVANE_SOURCE_DIR/tests/fuzz/seeds/ini/binary_junk"; }
junk_expect=(drawn NumParticles=1000 "CameraAngle=$float_max" near:DeltaAngle=90 "line:Other Section"$'\x1f'k$'\x1f'v$'\x1f'$'\xff\xfe')

no_section() { printf '%s\r\n' '[Other]' 'keep=1'; }
no_section_expect=(drawn NumParticles=1000 MinParticleSize=0.200000 MaxParticleSize=0.700000 ChromaDepthMode=1
  TextureFileName=default.bmp AlphaTextureFileName=defaulta.bmp "line:[Other]" "line:keep=1")

# Particles that large leave nothing on the screen.
huge() {
  printf '%s\r\n' '[ZorvaneSaver]' 'NumParticles=2147483647' 'MinParticleSize=1e30' 'MaxParticleSize=1e999' \
    "Long=$long_line" '[After]' 'k=v'
}
huge_expect=(grown:CameraAngle NumParticles=1000 MinParticleSize=1000000015047466219876688855040.000000 "MaxParticleSize=$float_max"
  "line:Long=$long_line" "line:[After]" "line:k=v")

empty() { :; }
empty_expect=(drawn NumParticles=1000 CameraAngleAnimationSpeed=1 AnimateDeltaAngle=0)

for case in numbers junk no_section huge empty; do
  echo "== $case"
  "$case" >"$settings_file"
  run_full_screen_and_close "$case"
  check "$case: a key closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
  text=$(tr -d '\r' <"$settings_file")
  check "$case: the file holds the section once" test "$(grep -cxF '[ZorvaneSaver]' <<<"$text")" = 1
  missing=
  for key in "${settings_keys[@]}"; do
    [ "$(grep -c "^$key=" <<<"$text")" = 1 ] || missing+=" $key"
  done
  check "$case: and each of the twenty keys once (missing or repeated:${missing:- none})" test -z "$missing"
  declare -n expectations="${case}_expect"
  for expectation in "${expectations[@]}"; do
    case $expectation in
      drawn) check "$case: the picture is drawn ($lit lit pixels)" test "$lit" -gt 100 ;;
      grown:*)
        value=$(setting "${expectation#grown:}")
        check "$case: ${expectation#grown:} has grown from 0 ($value)" greater "$value" 0 ;;
      line:*)
        check "$case: the line '${expectation:5:60}' is kept" grep -qxF -- "${expectation#line:}" <<<"$text" ;;
      near:*)
        pair=${expectation#near:}
        value=$(setting "${pair%%=*}")
        check "$case: ${pair%%=*} is ${pair#*=} up to the sixth decimal ($value)" \
          awk -v v="$value" -v w="${pair#*=}" 'BEGIN { e = v - w; if (e < 0) e = -e; exit !(v != "" && e < 0.00001) }' ;;
      *)
        key=${expectation%%=*}
        wanted=${expectation#*=}
        value=$(setting "$key")
        check "$case: $key is ${wanted:0:60} (${value:0:60})" test "$value" = "$wanted" ;;
    esac
  done
  unset -n expectations
done

finish

# The configuration dialog end to end, acted on as a user would: its
# defaults, the ChromaDepth toggle, the angle edits, OK, Escape and the
# close box, and the two Browse buttons with a bitmap and with a file that
# is not one.
source "$ZORVANE_SOURCE_DIR/tests/dialogs/config_dialog_lib.sh"

# Template positions (dialog units x y w h) of the controls used here.
ok_button="200 0 45 15"
rotation_edit="12 40 78 12"
helix_edit="12 80 78 12"
camera_edit="11 120 78 12"
count_edit="30 175 45 14"
particle_animate="194 160 41 10"
colour_animate="195 208 41 10"
colour_slider="11 210 179 10"
particle_slider="35 161 154 10"
chromadepth="11 224 142 10"
browse_colour="80 265 40 14"
browse_alpha="200 265 40 14"

echo "-- opened with the defaults"
rm -f "$settings_file"
open_dialog
shoot "$shots/defaults.png"
greyed=$(darkest "$shots/defaults.png" $colour_animate)
active=$(darkest "$shots/defaults.png" $particle_animate)
check "the colour Animate box is greyed out ($greyed) beside an active one ($active)" \
  test "$greyed" -gt 100 -a "$active" -lt 60
greyed=$(darkest "$shots/defaults.png" $colour_slider)
active=$(darkest "$shots/defaults.png" $particle_slider)
check "the colour slider is greyed out ($greyed) beside an active one ($active)" test "$greyed" -gt "$active"
# _NET_WM_ICON holds width, height and the pixels of each picture: 32 and 64.
icon_sides=$(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null | tr -d ' ' | cut -d= -f2 | cut -d, -f1,2)
check "the dialog window carries the program's icon ($icon_sides)" test "$icon_sides" = 32,32
xdotool key Return
await_dialog 5
check "Enter is OK: the dialog returns 1 ($outcome)" test "$outcome" = 1
for pair in Rotation=0.000000 DeltaAngle=0.000000 CameraAngle=0.000000 NumParticles=1000 \
    MinParticleSize=0.200000 MaxParticleSize=0.700000 AnimateRotation=1 AnimateDeltaAngle=0 \
    AnimateColor=1 AnimateParticle=1 AnimateCameraAngle=1 UseLighting=1 ChromaDepthMode=1 \
    RotationAnimationSpeed=1 DeltaAngleAnimationSpeed=1 ColorAnimationSpeed=1 \
    ParticleAnimationSpeed=1 CameraAngleAnimationSpeed=1 \
    TextureFileName=default.bmp AlphaTextureFileName=defaulta.bmp; do
  check "OK stores the default $pair" test "$(setting "${pair%%=*}")" = "${pair#*=}"
done

echo "-- the ChromaDepth toggle"
open_dialog
click_at $chromadepth left
shoot "$shots/chromadepth-off.png"
shade=$(darkest "$shots/chromadepth-off.png" $colour_animate)
check "clearing ChromaDepth enables the colour Animate box ($shade)" test "$shade" -lt 60
click_at $colour_animate left
click_at $chromadepth left
shoot "$shots/chromadepth-on.png"
shade=$(darkest "$shots/chromadepth-on.png" $colour_animate)
check "ticking it again greys the box out ($shade)" test "$shade" -gt 100
click_at $ok_button
await_dialog 5
check "clicking OK returns 1 ($outcome)" test "$outcome" = 1
check "OK stores ChromaDepth on" test "$(setting ChromaDepthMode)" = 1
check "... and the colour animation as it was left, off" test "$(setting AnimateColor)" = 0

echo "-- the angle edits"
open_dialog
type_into $camera_edit 90
type_into $helix_edit 90
type_into $rotation_edit 400
xdotool key Return
await_dialog 5
check "Enter in an edit is OK ($outcome)" test "$outcome" = 1
check "90 degrees of camera angle are stored as 90 x 0.017453292 radians ($(setting CameraAngle))" \
  test "$(setting CameraAngle)" = 1.570796
delta=$(setting DeltaAngle)
check "90 degrees of helix angle are stored as 90 up to the sixth decimal ($delta)" \
  awk -v d="$delta" 'BEGIN { e = d - 90; if (e < 0) e = -e; exit !(e > 0 && e < 0.00001) }'
check "the turning angle is stored in degrees" test "$(setting Rotation)" = 400.000000

echo "-- Escape and the close box"
open_dialog
type_into $count_edit 5
xdotool key Escape
await_dialog 5
check "Escape returns 2 ($outcome)" test "$outcome" = 2
check "... and what was typed is not stored" test "$(setting NumParticles)" = 1000
open_dialog
type_into $count_edit 6
"$close_request" "$window"
await_dialog 5
check "the close box returns 2 ($outcome)" test "$outcome" = 2
check "... and what was typed is not stored" test "$(setting NumParticles)" = 1000

echo "-- Browse"
pictures="$ZORVANE_SCRATCH/pictures"
mkdir -p "$pictures"
convert -size 16x16 xc:red "BMP3:$pictures/red.bmp"
echo "not a bitmap" >"$pictures/notes.bmp"
dialog_folder=$pictures
open_dialog
click_at $browse_colour
choose_file red.bmp
check "the chooser closes after the choice" test -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)"
shoot "$shots/browsed.png"
# (Enter would press Browse again: the button clicked last has the focus.)
click_at $ok_button
await_dialog 5
check "OK after Browse returns 1 ($outcome)" test "$outcome" = 1
check "a chosen bitmap's full path is stored ($(setting TextureFileName))" \
  test "$(setting TextureFileName)" = "$pictures/red.bmp"

open_dialog
click_at $browse_alpha
choose_file notes.bmp
box=$(find_window Error)
check "a file that is not a bitmap brings up the message box" test -n "$box"
if [ -n "$box" ]; then
  shoot_root "$shots/message-box.png"
  xdotool windowfocus --sync "$box" key Return
  sleep 0.5
fi
check "Enter closes the message box" test -z "$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null)"
check "the dialog stays" kill -0 "$dialog_pid"
click_at $ok_button
await_dialog 5
check "OK returns 1 ($outcome)" test "$outcome" = 1
check "the alpha path is unchanged" test "$(setting AlphaTextureFileName)" = defaulta.bmp

open_dialog
click_at $browse_alpha
choose_file red.bmp
xdotool windowfocus --sync "$window"
xdotool key Escape
await_dialog 5
check "Cancel after Browse returns 2 ($outcome)" test "$outcome" = 2
check "the chosen path is still stored at the program's end" \
  test "$(setting AlphaTextureFileName)" = "$pictures/red.bmp"

stop_dialog
finish

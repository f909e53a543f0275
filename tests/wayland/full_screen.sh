# `zorvane /s` on a headless sway with two outputs, as a user meets it: the
# figure in its ChromaDepth colours on the first output, animated, the second
# black, nothing of the desktop left on either; a key ends it with exit code
# 0, and the settings file then holds the camera angle the run reached, where
# the next run goes on. The cursor is hidden over the saver (sway draws it
# into the picture, so a shot shows it where it is not).
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

hold_keyboard || fail "a held keyboard appears on the seat"
# The pointer off the figure, in the dark of the first output.
start_pointer 200 600
start_wayland_saver || { fail "the saver covers the first output"; finish; exit; }

shot_output 1 "$wayland_shots/first-1.png"
shot_output 2 "$wayland_shots/first-2.png"
sleep 0.3
shot_output 1 "$wayland_shots/second-1.png"
read -r lit red blue <<<"$(pixel_counts "$wayland_shots/first-1.png")"
echo "HEADLESS-1: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "the figure's particles are lit on the first output" test "$lit" -gt 500
check "near particles are red (ChromaDepth)" test "$red" -gt 50
check "far particles are blue (ChromaDepth)" test "$blue" -gt 50
changed=$(compare -metric AE "$wayland_shots/first-1.png" "$wayland_shots/second-1.png" null: 2>&1)
check "the picture moves ($changed pixels changed)" test "${changed%%.*}" -gt 500
read -r lit_cursor _ <<<"$(region_counts "$wayland_shots/first-1.png" 195 595 30 35)"
check "no cursor shows at the pointer ($lit_cursor lit pixels around it)" test "$lit_cursor" = 0
read -r lit_second _ <<<"$(pixel_counts "$wayland_shots/first-2.png")"
check "the second output is black ($lit_second lit pixels)" test "$lit_second" = 0
for n in 1 2; do
  left=$(desktop_pixels "$wayland_shots/first-$n.png")
  check "nothing of the desktop is left on HEADLESS-$n ($left pixels of its colour)" test "$left" = 0
done

press a
await_saver 10
check "a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
check "the desktop shows again (within 5 s: sway repaints at its own pace)" await_desktop_at "$cover_x" "$cover_y"
first_angle=$(setting CameraAngle)
echo "camera angle after the first run: $first_angle"
check "the settings file holds the camera angle reached" greater "$first_angle" 0.01

start_wayland_saver || fail "the saver starts again"
press a
await_saver 10
second_angle=$(setting CameraAngle)
echo "camera angle after the second run: $second_angle"
check "the next run goes on from that angle" greater "$second_angle" "$first_angle"

finish

# The full-screen saver as a user meets it: a top-most window of the saver's
# class and title covering the screen, no cursor, an animated helix in
# ChromaDepth colours; a key ends it with exit code 0, and the settings file
# then holds the camera angle the run reached, where the next run goes on.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

xdotool mousemove 640 360
start_saver s || { fail "the saver window appears"; finish; exit; }

info=$(xwininfo -id "$saver_window")
check "the window covers the screen" \
  bash -c 'grep -q "Absolute upper-left X:  0$" <<<"$1" && grep -q "Absolute upper-left Y:  0$" <<<"$1" &&
           grep -q "Width: 1280$" <<<"$1" && grep -q "Height: 720$" <<<"$1"' _ "$info"
check "its title is \"Screen Saver\"" test "$(xdotool getwindowname "$saver_window")" = "Screen Saver"
icon_sides=$(xprop -id "$saver_window" -notype 32c _NET_WM_ICON 2>/dev/null | tr -d ' ' | cut -d= -f2 | cut -d, -f1,2)
check "it carries its class's icon ($icon_sides)" test "$icon_sides" = 32,32
check "its class is WindowsScreenSaverClass" bash -c 'xprop -id "$1" WM_CLASS | grep -q "\"WindowsScreenSaverClass\""' _ "$saver_window"
top=$(top_window)
check "it is the top-most window" test "$((top))" = "$saver_window"
check "the cursor is hidden" test "$("$cursor_probe")" = hidden

screenshot "$shots/first.png"
sleep 0.3
screenshot "$shots/second.png"
read -r lit red blue <<<"$(pixel_counts "$shots/first.png")"
echo "first shot: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "particles are lit" test "$lit" -gt 500
check "near particles are red (ChromaDepth)" test "$red" -gt 50
check "far particles are blue (ChromaDepth)" test "$blue" -gt 50
changed=$(compare -metric AE "$shots/first.png" "$shots/second.png" null: 2>&1)
check "the picture moves ($changed pixels changed)" test "${changed%%.*}" -gt 500

xdotool key a
await_saver 5
check "a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
first_angle=$(setting CameraAngle)
echo "camera angle after the first run: $first_angle"
check "the settings file holds the camera angle reached" greater "$first_angle" 0.01

start_saver s || fail "the saver starts again"
xdotool key a
await_saver 5
second_angle=$(setting CameraAngle)
echo "camera angle after the second run: $second_angle"
check "the next run goes on from that angle" greater "$second_angle" "$first_angle"

finish

# The preview: a child of the given window, as large as its client area,
# drawing the same helix; input does not end it; when the parent window is
# destroyed it ends with exit code 0 and the settings are stored.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

make_parent_window
trap 'kill $parent_pid 2>/dev/null' EXIT
[ -n "$parent" ] || { fail "a parent window to preview in"; finish; exit; }
sleep 0.3

start_saver p "$parent" || { fail "the preview window appears"; finish; exit; }
tree=$(xwininfo -tree -id "$saver_window")
parent_hex=$(printf '0x%x' "$parent")
check "it is a child of the given window" grep -q "Parent window id: $parent_hex" <<<"$tree"
info=$(xwininfo -id "$saver_window")
check "it is as large as the parent's client area" \
  bash -c 'grep -q "Width: 320$" <<<"$1" && grep -q "Height: 240$" <<<"$1"' _ "$info"
check "its title is \"Preview\"" test "$(xdotool getwindowname "$saver_window")" = "Preview"

screenshot "$shots/preview.png" "$saver_window"
read -r lit red blue <<<"$(pixel_counts "$shots/preview.png")"
echo "preview shot: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "the preview shows lit particles" test "$lit" -gt 100
check "in ChromaDepth colours, red and blue" test "$red" -gt 10 -a "$blue" -gt 10

xdotool mousemove 200 160 click 1 mousemove_relative -- 30 30
xdotool key --window "$saver_window" a 2>/dev/null
sleep 1.5
check "input does not end the preview" kill -0 "$saver_pid"

kill "$parent_pid"
await_saver 5
check "destroying the parent ends the preview with exit code 0 (exit: $outcome)" test "$outcome" = 0
check "the settings were stored with the camera angle reached" greater "$(setting CameraAngle)" 0.005
finish

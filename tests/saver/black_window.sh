# When no rendering context can be made, the full-screen saver still shows
# its window, all black, and still ends by the close rules.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

xdotool mousemove 640 360
start_saver --no-gl-context s || { fail "the saver window appears"; finish; exit; }
info=$(xwininfo -id "$saver_window")
check "the window covers the screen" bash -c 'grep -q "Width: 1280$" <<<"$1" && grep -q "Height: 720$" <<<"$1"' _ "$info"
screenshot "$shots/black.png"
read -r lit red blue <<<"$(pixel_counts "$shots/black.png")"
check "the screen is black ($lit lit pixels)" test "$lit" -eq 0
xdotool mousemove_relative -- 0 5
await_saver 5
check "a movement of 5 still ends it with exit code 0 (exit: $outcome)" test "$outcome" = 0
finish

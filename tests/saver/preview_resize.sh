# A preview follows the window it is in: when the parent is resized, the
# preview takes its new size at once, and the figure is drawn centred in the
# new size, also where the first view could never have put it.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

make_parent_window 320x240+0+0
trap 'kill $parent_pid 2>/dev/null' EXIT
[ -n "$parent" ] || { fail "a parent window to preview in"; finish; exit; }
sleep 0.3
start_saver p "$parent" || { fail "the preview window appears"; finish; exit; }

# Waits up to a second for the preview to have the size $1x$2.
preview_size_is() {
  for _ in $(seq 20); do
    info=$(xwininfo -id "$saver_window")
    grep -q "Width: $1$" <<<"$info" && grep -q "Height: $2$" <<<"$info" && return 0
    sleep 0.05
  done
  return 1
}

for size in 640x480 480x360 200x300; do
  width=${size%x*}
  height=${size#*x}
  xdotool windowsize "$parent" "$width" "$height"
  check "the preview follows its parent to $size" preview_size_is "$width" "$height"
  sleep 0.5
  shot="$shots/preview-$size.png"
  screenshot "$shot" "$saver_window"
  read -r lit _ <<<"$(pixel_counts "$shot")"
  centre=$(brightest_around "$shot" $((width / 2)) $((height / 2)))
  echo "$size: $lit lit pixels, the centre's brightest channel $centre"
  check "at $size the figure is drawn" test "$lit" -gt 100
  check "at $size it is centred in the new size" test "$centre" -gt 40
  if [ "$size" = 640x480 ]; then
    # The view of 320x240 would have stayed in the bottom left corner.
    read -r top _ <<<"$(region_counts "$shot" 0 0 640 240)"
    read -r right _ <<<"$(region_counts "$shot" 320 240 320 240)"
    echo "$size: $((top + right)) lit pixels outside the first view"
    check "at $size it reaches beyond the first view" test $((top + right)) -gt 20
  fi
done

check "the preview still runs" kill -0 "$saver_pid"
kill "$parent_pid"
await_saver 5
check "destroying the parent ends the preview with exit code 0 (exit: $outcome)" test "$outcome" = 0
finish

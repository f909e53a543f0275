# On a screen whose Xft.dpi resource is 192 the configuration dialog and its
# font are twice as large as at the base 96 dpi (to the font's rounding).
source "$ZORVANE_SOURCE_DIR/tests/dialogs/config_dialog_lib.sh"

# The height in pixels of the ink of a label at dialog units x y w h.
ink_height() {
  local x y w h
  read -r x y w h < <(awk -v x="$2" -v y="$3" -v w="$4" -v h="$5" -v ux="$ux" -v uy="$uy" \
    'BEGIN { printf "%d %d %d %d\n", x * ux, y * uy, w * ux, h * uy }')
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray -threshold 50% -trim -format "%h" info:
}
# True when $1 / $2 lies between $3 and $4.
ratio_between() { awk -v a="$1" -v b="$2" -v lo="$3" -v hi="$4" 'BEGIN { r = a / b; exit !(r >= lo && r <= hi) }'; }

title_label="5 5 95 8"  # "Zorvane OpenGL Screen Saver"

xrdb -remove 2>/dev/null || true
open_dialog
w96=$width h96=$height
shoot "$shots/dialog-96dpi.png"
ink96=$(ink_height "$shots/dialog-96dpi.png" $title_label)
xdotool key Escape
await_dialog 5
check "at 96 dpi the dialog opens and closes ($outcome)" test "$outcome" = 2

echo "Xft.dpi: 192" | xrdb -merge
open_dialog
w192=$width h192=$height
shoot "$shots/dialog-192dpi.png"
ink192=$(ink_height "$shots/dialog-192dpi.png" $title_label)
check "the dialog is about twice as wide at 192 dpi (${w96} -> ${w192})" ratio_between "$w192" "$w96" 1.75 2.1
check "... and about twice as high (${h96} -> ${h192})" ratio_between "$h192" "$h96" 1.75 2.1
check "its text is about twice as tall (${ink96} -> ${ink192} pixels)" ratio_between "$ink192" "$ink96" 1.6 2.3
check "the larger dialog still starts on the screen" \
  test "$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ { print $4 }')" -ge 0
xdotool key Return
await_dialog 5
check "OK works at 192 dpi ($outcome)" test "$outcome" = 1

stop_dialog
finish

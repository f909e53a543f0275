# On a screen whose Xft.dpi resource is 192 the configuration dialog and its
# font are twice as large as at the base 96 dpi (to the font's rounding),
# and so is the file chooser that Browse opens, which at 96 dpi keeps
# FLTK's own size.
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
browse_colour="80 265 40 14"

# The height in pixels of the ink of the chooser's "Filename:" label, in
# screenshot $1 of the chooser: the same share of the window at any scale
# (left of the name field, level with it near the window's foot).
filename_label_height() {
  local box
  box=$(awk -v w="$chooser_width" -v h="$chooser_height" \
    'BEGIN { printf "%dx%d+%d+%d\n", 0.18 * w, 0.09 * h, 0.02 * w, 0.8 * h }')
  convert "$1" -crop "$box" +repage -colorspace gray -threshold 50% -trim -format "%h" info:
}

# Opens Browse's chooser from the dialog, measures it (chooser_width,
# chooser_height, label_height, from screenshot $1) and closes it with Escape.
measure_chooser() {
  click_at $browse_colour
  find_chooser
  if [ -z "$chooser" ]; then chooser_width=0 chooser_height=0 label_height=0; return; fi
  sleep 0.3
  import -window "$chooser" "$1"
  label_height=$(filename_label_height "$1")
  xdotool windowfocus --sync "$chooser" key Escape
  sleep 0.3
  xdotool windowfocus --sync "$window"
}

xrdb -remove 2>/dev/null || true
open_dialog
w96=$width h96=$height
shoot "$shots/dialog-96dpi.png"
ink96=$(ink_height "$shots/dialog-96dpi.png" $title_label)
measure_chooser "$shots/chooser-96dpi.png"
cw96=$chooser_width ch96=$chooser_height label96=$label_height
check "at 96 dpi the chooser keeps FLTK's own size (${cw96}x${ch96})" test "${cw96}x${ch96}" = 490x380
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

open_dialog
measure_chooser "$shots/chooser-192dpi.png"
check "the chooser is about twice as wide at 192 dpi (${cw96} -> ${chooser_width})" \
  ratio_between "$chooser_width" "$cw96" 1.9 2.1
check "... and about twice as high (${ch96} -> ${chooser_height})" ratio_between "$chooser_height" "$ch96" 1.9 2.1
check "... and its text is about twice as tall (${label96} -> ${label_height} pixels)" \
  ratio_between "$label_height" "$label96" 1.6 2.3
check "the dialog is still up after the chooser" kill -0 "$dialog_pid"
xdotool key Escape
await_dialog 5
check "... and Escape ends the dialog after it ($outcome)" test "$outcome" = 2

stop_dialog
finish

# Shared steps of the configuration dialog's end-to-end tests: start the
# dialog (config_dialog_driver), find its window, act on its controls by
# their template positions, look at screenshots. The checks and the settings
# file are the end-to-end library's.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

driver="$ZORVANE_BINARY_DIR/config_dialog_driver"
close_request="$ZORVANE_BINARY_DIR/send_close_request"
title="Zorvane OpenGL Screen Saver Configuration"
# ZORVANE_SHOTS_DIR keeps the screenshots for looking at them afterwards.
shots="${ZORVANE_SHOTS_DIR:-$ZORVANE_SCRATCH/shots}"
mkdir -p "$shots" "$XDG_CONFIG_HOME"
dialog_pid=
window=
dialog_folder=$ZORVANE_SCRATCH  # the dialog's current folder

# The first viewable window titled exactly $1, waiting up to 10 s for it.
find_window() {
  local found=
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# Starts the dialog (the driver with the words given, if any), waits for
# its window and reads its geometry: sets window, its size (width, height)
# and the pixels per dialog unit (ux, uy) that follow from the template's
# 247 by 313 units.
open_dialog() {
  stop_dialog  # one that a failed step left running
  (cd "$dialog_folder" && exec "$driver" "$@") &
  dialog_pid=$!
  window=$(find_window "$title")
  if [ -z "$window" ]; then echo "the dialog did not appear" >&2; return 1; fi
  sleep 0.5
  width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
  height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
  ux=$(awk -v w="$width" 'BEGIN { print w / 247 }')
  uy=$(awk -v h="$height" 'BEGIN { print h / 313 }')
  xdotool windowfocus --sync "$window"
}

# The pixel position, in the window, of the centre of a control at dialog
# units x y w h.
centre() { awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v ux="$ux" -v uy="$uy" \
  'BEGIN { printf "%d %d\n", (x + w / 2) * ux, (y + h / 2) * uy }'; }

# Clicks a control at dialog units x y w h (near its left end with "left").
click_at() {
  local x y
  if [ "${5:-}" = left ]; then
    read -r x y < <(awk -v x="$1" -v y="$2" -v h="$4" -v ux="$ux" -v uy="$uy" \
      'BEGIN { printf "%d %d\n", (x + 3) * ux, (y + h / 2) * uy }')
  else
    read -r x y < <(centre "$1" "$2" "$3" "$4")
  fi
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.3
}

# Replaces the text of the edit at dialog units x y w h.
type_into() {
  click_at "$1" "$2" "$3" "$4"
  xdotool key ctrl+a
  xdotool type "$5"
  sleep 0.2
}

# Waits up to $1 seconds for the dialog to end and sets outcome to its exit
# code, or to "running".
await_dialog() {
  outcome=running
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$dialog_pid" 2>/dev/null; then
      wait "$dialog_pid"
      outcome=$?
      dialog_pid=
      return
    fi
    sleep 0.1
  done
}

# Ends a dialog that is still up.
stop_dialog() {
  [ -n "$dialog_pid" ] || return 0
  if kill -0 "$dialog_pid" 2>/dev/null; then kill -KILL "$dialog_pid"; fi
  wait "$dialog_pid" 2>/dev/null
  dialog_pid=
}

# Takes a screenshot of the dialog window into $1.
shoot() { import -window "$window" "$1"; }
shoot_root() { import -window root "$1"; }

# Browse's file chooser, waited for: sets chooser (empty when it did not
# appear) and its size (chooser_width, chooser_height).
find_chooser() {
  chooser=$(find_window "Open")
  chooser_width=$(xwininfo -id "${chooser:-0}" 2>/dev/null | awk '/Width:/ { print $2 }')
  chooser_height=$(xwininfo -id "${chooser:-0}" 2>/dev/null | awk '/Height:/ { print $2 }')
}

# Picks a file in the file chooser that Browse opens.
choose_file() {
  find_chooser
  check "Browse opens the file chooser" test -n "$chooser"
  [ -z "$chooser" ] && return
  xdotool windowfocus --sync "$chooser"
  sleep 0.3
  shoot_root "$shots/chooser.png"
  # The file name field starts with the folder the chooser shows (the
  # dialog's current one); the name is typed after it.
  xdotool key End
  xdotool type "$1"
  xdotool key Return
  sleep 0.5
}

# The darkest grey level (0 to 255) in the area of a control at dialog units
# x y w h of screenshot $1: its text's ink, lighter when greyed out.
darkest() {
  local x y w h
  read -r x y w h < <(awk -v x="$2" -v y="$3" -v w="$4" -v h="$5" -v ux="$ux" -v uy="$uy" \
    'BEGIN { printf "%d %d %d %d\n", x * ux, y * uy, w * ux, h * uy }')
  convert "$1" -crop "${w}x${h}+${x}+${y}" -colorspace gray -format "%[fx:int(255*minima)]" info:
}

# The real zorvane.scr /c under Wine: the configuration dialog of template
# 2003 shows; Enter is OK, ends it with exit code 1 and stores what the
# dialog holds (a particle count typed into its edit); Escape is Cancel,
# ends it with 2 and stores nothing typed.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"
title="Zorvane OpenGL Screen Saver Configuration"

# Starts /c and waits for the dialog; sets window, and the pixels per dialog
# unit (ux, uy) from its size: the template's 247 by 313 units inside Wine's
# one-pixel frame and caption (19 pixels, its height at 96 dpi).
open_dialog() {
  start_scr /c
  window=$(await_scr_window "$title")
  if [ -z "$window" ]; then
    fail "the dialog '$title' appears"
    kill_scr
    return 1
  fi
  local width height
  width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
  height=$(xwininfo -id "$window" | awk '/Height:/ { print $2 }')
  ux=$(awk -v w="$width" 'BEGIN { print (w - 2) / 247 }')
  uy=$(awk -v h="$height" 'BEGIN { print (h - 20) / 313 }')
}

# Replaces the text of the particle count's edit (template units 30 175 45
# 14) with $1.
type_count() {
  local x y
  read -r x y < <(awk -v ux="$ux" -v uy="$uy" 'BEGIN { printf "%d %d\n", 1 + 52 * ux, 19 + 182 * uy }')
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 0.3
  xdotool key End $(printf 'BackSpace %.0s' $(seq 8))
  xdotool type "$1"
  sleep 0.3
}

echo "== Enter"
check "the session starts without a settings file" test -n "$appdata" -a ! -e "$settings_file"
open_dialog && {
  pass "the dialog '$title' appears"
  screenshot "$shots/dialog.png" "$window"
  type_count 600
  xdotool key Return
  await_saver 10
  check "Enter is OK: exit code 1 (exit: $outcome)" test "$outcome" = 1
  check "OK stores the typed particle count ($(setting NumParticles))" test "$(setting NumParticles)" = 600
  check "and the other settings (the camera angle: $(setting CameraAngle))" test "$(setting CameraAngle)" = 0.000000
}
kill_scr

echo "== Escape"
open_dialog && {
  type_count 700
  xdotool key Escape
  await_saver 10
  check "Escape is Cancel: exit code 2 (exit: $outcome)" test "$outcome" = 2
  check "Cancel leaves the stored particle count ($(setting NumParticles))" test "$(setting NumParticles)" = 600
}
kill_scr

finish

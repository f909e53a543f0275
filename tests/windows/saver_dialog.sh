# The real zorvane.scr /c under Wine: the configuration dialog of template
# 2003 shows; Enter is OK, ends it with exit code 1 and stores what the
# dialog holds (a particle count typed into its edit); Escape is Cancel,
# ends it with 2 and stores nothing typed. Browse opens the platform's
# file-open dialog: a bitmap chosen there lands in the path's edit and, on
# OK, in the file; Escape there, or a file that is not a bitmap (after the
# message box), leaves the edit as it was.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"
title="Zorvane OpenGL Screen Saver Configuration"
control_text="$ZORVANE_BINARY_DIR/tests/windows/control_text.exe"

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

# Clicks the dialog at template units $1 $2.
click_units() {
  local x y
  read -r x y < <(awk -v ux="$ux" -v uy="$uy" -v u="$1" -v v="$2" 'BEGIN { printf "%d %d\n", 1 + u * ux, 19 + v * uy }')
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# Replaces the text of the particle count's edit (template units 30 175 45
# 14) with $1.
type_count() {
  click_units 52 182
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

# The edits' numbers, read from the program's resource numbers.
resource_id() { sed -n "s/^#define $1 \([0-9]*\)$/\1/p" "$ZORVANE_SOURCE_DIR/resources/resource_ids.h"; }
texture_edit=$(resource_id IDC_TEXTURE)
alpha_edit=$(resource_id IDC_ALPHA_TEXTURE)

# The text the dialog's control $1 shows, read by control_text.exe; nothing
# when it cannot be read.
control_text() {
  rm -f control.txt
  wine "$control_text" control.txt "$1" "$title" && cat control.txt
}

# Clicks the Browse button at template units $1 $2 and waits for the
# file-open dialog, a new window of the saver titled Open; sets chooser.
open_chooser() {
  click_units "$1" "$2"
  chooser=$(await_scr_window Open)
  check "Browse opens the file-open dialog" test -n "$chooser"
  [ -n "$chooser" ]
}

# True once no shown window of the saver is titled $1, waited for up to five
# seconds.
window_gone() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --class zorvane.scr --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

pictures="$ZORVANE_SCRATCH/pictures"
mkdir -p "$pictures"
convert -size 16x16 xc:red "BMP3:$pictures/red.bmp"
echo "not a bitmap" >"$pictures/notes.bmp"
red=$(winepath -w "$pictures/red.bmp")
notes=$(winepath -w "$pictures/notes.bmp")

echo "== Browse"
# The colour bitmap's Browse (template units 80 265 40 14) and its edit;
# the chooser opens with the focus in its file name.
open_dialog && open_chooser 100 272 && {
  screenshot "$shots/chooser.png"
  xdotool type "$red"
  xdotool key Return
  check "Enter in the chooser closes it" window_gone Open
  shown=$(control_text "$texture_edit")
  check "the chosen bitmap's full path is in the colour edit ($shown)" test "$shown" = "$red"
  # The Browse button has the focus now, so Enter would press it again:
  # from an edit Enter is the default button, OK.
  click_units 52 182
  xdotool key Return
  await_saver 10
  check "then Enter is OK: exit code 1 (exit: $outcome)" test "$outcome" = 1
  check "OK stores the chosen path ($(setting TextureFileName))" test "$(setting TextureFileName)" = "$red"
}
kill_scr

# The alpha bitmap's Browse (template units 200 265 40 14) and its edit.
open_dialog && open_chooser 220 272 && {
  xdotool type "$red"
  xdotool key Escape
  check "Escape in the chooser closes it" window_gone Open
  shown=$(control_text "$alpha_edit")
  check "the alpha edit is unchanged after Escape ($shown)" test "$shown" = defaulta.bmp
  open_chooser 220 272 && {
    xdotool type "$notes"
    xdotool key Return
    box=$(await_scr_window Error)
    check "a file that is not a bitmap brings up the message box" test -n "$box"
    [ -n "$box" ] && screenshot "$shots/message-box.png" "$box" && xdotool key Return
    check "Enter closes the message box" window_gone Error
    shown=$(control_text "$alpha_edit")
    check "the alpha edit is still unchanged ($shown)" test "$shown" = defaulta.bmp
  }
  click_units 52 182
  xdotool key Return
  await_saver 10
  check "Enter is OK: exit code 1 (exit: $outcome)" test "$outcome" = 1
  check "the stored alpha path is unchanged ($(setting AlphaTextureFileName))" \
    test "$(setting AlphaTextureFileName)" = defaulta.bmp
  check "and the colour path kept ($(setting TextureFileName))" test "$(setting TextureFileName)" = "$red"
}
kill_scr

finish

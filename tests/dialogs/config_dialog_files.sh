# `zorvane /c` writes the settings file and nothing else: after the dialog,
# Browse, a choice in the file chooser and OK, the only things under HOME
# are the settings folder and its file. (FLTK would otherwise keep its
# options and its file chooser's favourites in ~/.fltk.)
source "$ZORVANE_SOURCE_DIR/tests/dialogs/config_dialog_lib.sh"
driver="$ZORVANE_BINARY_DIR/zorvane"

browse_colour="80 265 40 14"
ok_button="200 0 45 15"
pictures="$ZORVANE_SCRATCH/pictures"  # outside HOME
mkdir -p "$pictures"
convert -size 16x16 xc:red "BMP3:$pictures/red.bmp"
dialog_folder=$pictures

check "HOME starts with the settings folder alone" \
  test "$(cd "$HOME" && find . | sort | tr '\n' ' ')" = ". ./.config "
open_dialog /c
click_at $browse_colour
choose_file red.bmp
check "the chooser closes after the choice" test -z "$(xdotool search --onlyvisible --name '^Open$' 2>/dev/null)"
click_at $ok_button
await_dialog 5
check "OK ends the dialog with 1 ($outcome)" test "$outcome" = 1
check "the chosen bitmap is stored ($(setting TextureFileName))" test "$(setting TextureFileName)" = "$pictures/red.bmp"
left=$(cd "$HOME" && find . | sort | tr '\n' ' ')
check "HOME holds the settings folder and its file alone ($left)" test "$left" = ". ./.config ./.config/zorvane.ini "

stop_dialog
finish

# Shared steps of the tests on a headless Wayland compositor (run-isolated.sh
# --sway N or --weston, see wayland-session.sh): every client runs as the
# compositor's user (as_user), the real `zorvane /s` among them; keys come
# from wtype, the pointer from virtual_pointer, screenshots from grim. The
# checks and the settings file's reading are e2e_lib.sh's. Whatever a test
# starts in the background is ended when it exits.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

# The saver must pick Wayland by itself; a test that has an X server too
# finds its display in x_display.
x_display=${DISPLAY:-}
unset DISPLAY
zorvane="$ZORVANE_BINARY_DIR/zorvane"
pointer_program="$ZORVANE_BINARY_DIR/virtual_pointer"
as_user=(setpriv --reuid="$ZORVANE_WAYLAND_UID" --regid="$ZORVANE_WAYLAND_GID" --clear-groups --)
wayland_shots="$ZORVANE_SCRATCH/wayland-shots"
mkdir -p "$wayland_shots"
chown "$ZORVANE_WAYLAND_UID:$ZORVANE_WAYLAND_GID" "$wayland_shots"
output_width=1280
output_height=720
background_pids=()
keyboard_pid=

# The pids of a process's children, theirs, and so on (swayidle's saver).
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do
    descendants "$child"
    echo "$child"
  done
}

# The helpers (wtype, the virtual pointer, swayidle, ...) are killed outright,
# before their children: swayidle waiting for its command would start the
# saver again; the saver and the helpers' children get SIGTERM.
end_background() {
  local pid children
  for pid in "${background_pids[@]}"; do
    children=$(descendants "$pid")
    kill -KILL "$pid" 2>/dev/null
    # shellcheck disable=SC2086
    [ -n "$children" ] && kill $children 2>/dev/null
  done
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  for pid in "${background_pids[@]}" $saver_pid; do wait "$pid" 2>/dev/null; done
}
trap end_background EXIT

# Ends the test as skipped (CTest's SKIP_RETURN_CODE), saying why.
skip() {
  echo "SKIP: $*"
  exit 77
}

# Skips the test when the saver is built without a Wayland back end.
require_wayland_back_end() {
  readelf -d "$zorvane" | grep -q 'libwayland-client' ||
    skip "zorvane is built without the Wayland back end (it links no libwayland-client)"
}

# Skips a test of a behaviour the Wayland back end does not have yet, naming
# what is missing; ZORVANE_RUN_MISSING=1 runs it all the same (to see it
# fail, or pass once the back end has it).
missing_in_back_end() {
  [ "${ZORVANE_RUN_MISSING:-0}" = 1 ] || skip "the Wayland back end lacks what this test needs: $*"
}

as_user_in_background() {
  "${as_user[@]}" "$@" &
  background_pids+=($!)
}

# The number of outputs and the layout's width (they sit side by side).
output_count() { "${as_user[@]}" swaymsg -t get_outputs -r | grep -c '"name": "HEADLESS-'; }

# Holds a keyboard on the seat for the whole test: each wtype run makes a
# keyboard of its own, and a client that has none yet could miss the first
# key of the next. Waits until sway lists it.
hold_keyboard() {
  as_user_in_background wtype -s 600000 ''
  keyboard_pid=$!
  for _ in $(seq 100); do
    "${as_user[@]}" swaymsg -t get_inputs -r | grep -q '"type": "keyboard"' && return 0
    sleep 0.05
  done
  echo "the held keyboard did not appear" >&2
  return 1
}

# Types keys: wtype's arguments (text, or -k NAME).
press() { "${as_user[@]}" wtype "$@"; }

# Starts the virtual pointer (a coprocess reading commands) and puts it at
# x y of the layout ($1 $2, the centre of the first output by default).
start_pointer() {
  coproc POINTER { exec "${as_user[@]}" "$pointer_program"; }
  background_pids+=($POINTER_PID)
  local reply
  read -r -t 10 reply <&"${POINTER[0]}"
  [ "$reply" = ready ] || { echo "the virtual pointer did not start" >&2; return 1; }
  pointer to "${1:-$((output_width / 2))}" "${2:-$((output_height / 2))}" \
    $((output_width * $(output_count))) "$output_height"
}

# One command to the virtual pointer ("to X Y W H", "by DX DY", "click
# CODE"), waited for until the compositor has handled it.
pointer() {
  local reply
  echo "$*" >&"${POINTER[1]}"
  read -r -t 10 reply <&"${POINTER[0]}"
  [ "$reply" = done ] || { echo "virtual pointer: $* gave \"$reply\"" >&2; return 1; }
}

# The colour (r g b) of the pixel at x y of the layout.
pixel_at() { "${as_user[@]}" grim -g "$1,$2 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tu1 | xargs; }

# Waits up to 5 s until the pixel at x y of the layout shows the desktop.
await_desktop_at() {
  for _ in $(seq 50); do
    [ "$(pixel_at "$1" "$2")" = "$ZORVANE_DESKTOP_COLOUR" ] && return 0
    sleep 0.1
  done
  return 1
}

# Takes a screenshot of output $1 (1, 2: HEADLESS-n) into $2.
shot_output() { "${as_user[@]}" grim -o "HEADLESS-$1" "$2"; }

# The pixels of a screenshot that have the desktop's colour.
desktop_pixels() {
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v c="$ZORVANE_DESKTOP_COLOUR" '$1 " " $2 " " $3 == c { n++ } END { print n + 0 }'
}

# Writes the settings file as the saver's user would have it.
write_settings() {
  "${as_user[@]}" mkdir -p "$(dirname "$settings_file")"
  printf '%s\r\n' "[ZorvaneSaver]" "$@" | "${as_user[@]}" tee "$settings_file" >/dev/null
}

# A spot of the first output that the saver covers (black there) and the
# desktop shows otherwise: off the figure, and off the pointer's cursor, which
# sway draws into the picture.
cover_x=100
cover_y=100

# Starts `zorvane` with the given arguments (/s unless given) as the user
# and waits up to 10 s until it has covered the first output's cover spot;
# sets saver_pid. False when it ends or never covers it.
start_wayland_saver() {
  [ $# -gt 0 ] || set -- /s
  "${as_user[@]}" "$zorvane" "$@" &
  saver_pid=$!
  for _ in $(seq 100); do
    kill -0 "$saver_pid" 2>/dev/null || { echo "zorvane $* ended at once" >&2; return 1; }
    [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] && break
    sleep 0.1
  done
  [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] ||
    { echo "zorvane $* did not cover the first output" >&2; return 1; }
  sleep 0.5
}

# Ends a saver that is still up (SIGTERM, one of its close rules) and
# reaps it.
stop_wayland_saver() {
  [ -n "$saver_pid" ] || return 0
  kill "$saver_pid" 2>/dev/null
  wait "$saver_pid" 2>/dev/null
  saver_pid=
}

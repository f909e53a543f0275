# A second `zorvane /s` on sway while one saver is up finds it, as on X11
# (tests/saver/second_start.sh): it ends at once with exit code 0 and makes
# no surface, and the first runs on and closes on a key with 0. The first's
# lock file is the user's alone. Once the first has gone, closed or killed
# outright (its lock file left behind), a new start comes up.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

hold_keyboard || fail "a held keyboard appears on the seat"

# Starts a saver, expecting it to come up, and ends it with a key.
start_and_close() {
  start_wayland_saver || { fail "$1: a new start comes up"; return; }
  press a
  await_saver 10
  check "$1: the new saver closes on a key with exit code 0 (exit: $outcome)" test "$outcome" = 0
}

start_wayland_saver || { fail "the first saver starts"; finish; exit; }
first=$saver_pid

locks=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'zorvane-*.lock' -printf '%m %u %f\n')
echo "lock files: $locks"
check "the first saver's lock file is the user's, mode 600" \
  test "$(echo "$locks" | awk '{ print $1, $2 }')" = "600 $(id -un "$ZORVANE_WAYLAND_UID")"

WAYLAND_DEBUG=1 "${as_user[@]}" "$zorvane" /s 2>"$ZORVANE_SCRATCH/second.log" &
saver_pid=$!
await_saver 10
check "the second start ends with exit code 0 (exit: $outcome)" test "$outcome" = 0
check "the second start spoke to the compositor" grep -q 'wl_display@1.get_registry' "$ZORVANE_SCRATCH/second.log"
surfaces=$(grep -c 'create_surface\|get_layer_surface\|get_xdg_surface' "$ZORVANE_SCRATCH/second.log")
check "the second start made no surface ($surfaces requests for one)" test "$surfaces" = 0
check "the first saver runs on" kill -0 "$first"
check "the first saver still covers the output" test "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR"

saver_pid=$first
press a
await_saver 10
check "the first saver closes on a key with exit code 0 (exit: $outcome)" test "$outcome" = 0
start_and_close "after the first closed"

start_wayland_saver || fail "a saver to kill starts"
kill -KILL "$saver_pid"
wait "$saver_pid" 2>/dev/null
saver_pid=
check "the killed saver's lock file is left behind" \
  test -n "$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'zorvane-*.lock')"
start_and_close "after a saver was killed with SIGKILL"

finish

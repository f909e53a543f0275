# Outputs that come and go under a running `zorvane /s`. Sway 1.7 cannot
# take an output of its headless back end away (wlroots 0.15 refuses to
# disable one, and `output X unplug` came later), so the saver runs on a
# second sway nested in the test's, on wlroots' Wayland back end: each of
# its outputs (WL-n) is a window of the outer sway, and killing that window
# unplugs the output; `create_output` plugs in a new one. Every change must
# leave the saver running with each output covered: a new output black, the
# figure moved to the next output when its own goes, drawn on the next to
# come when none was left; a key then ends it with exit code 0.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

nested_runtime="$ZORVANE_SCRATCH/nested-runtime"
mkdir -m 0700 "$nested_runtime"
chown "$ZORVANE_WAYLAND_UID:$ZORVANE_WAYLAND_GID" "$nested_runtime"
# The outer sway's clients run with `outer`, the nested one's with `nested`,
# which becomes the library's as_user once the nested sway is up.
outer=("${as_user[@]}")
nested=("${as_user[@]}" env XDG_RUNTIME_DIR="$nested_runtime" WAYLAND_DISPLAY=wayland-1)

# The nested sway, with three outputs of 1280x720 (floating windows of the
# outer sway, so that none resizes another when it goes) and the desktop's
# colour; `nested` is then the prefix its clients run with.
start_nested_sway() {
  "${outer[@]}" swaymsg 'for_window [app_id="wlroots"] floating enable' >/dev/null
  # shellcheck disable=SC2086
  printf 'xwayland disable\noutput * bg #%02x%02x%02x solid_color\n' $ZORVANE_DESKTOP_COLOUR \
    >"$ZORVANE_SCRATCH/nested.config"
  WLR_BACKENDS=wayland WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_WL_OUTPUTS=3 \
    as_user_in_background env XDG_RUNTIME_DIR="$nested_runtime" WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
    sway -c "$ZORVANE_SCRATCH/nested.config" >"$ZORVANE_SCRATCH/nested.log" 2>&1
  local socket=
  for _ in $(seq 200); do
    socket=$(find "$nested_runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
    [ -n "$socket" ] && [ "$(nested_outputs | wc -w)" = 3 ] && break
    sleep 0.05
  done
  nested+=(SWAYSOCK="$socket")
  [ "$(nested_outputs | wc -w)" = 3 ] || return 1
  for n in 1 2 3; do
    for _ in $(seq 100); do
      nested_shot "$n" && [ "$(desktop_pixels "$wayland_shots/WL-$n.png")" = $((1280 * 720)) ] && break
      sleep 0.05
    done
  done
}

# The nested sway's outputs, a name a line.
nested_outputs() { "${nested[@]}" swaymsg -t get_outputs -r 2>/dev/null | sed -n 's/.*"name": "\(WL-[0-9]*\)".*/\1/p'; }
listed() { nested_outputs | grep -qx "$1"; }

# A screenshot of output WL-$1 into $wayland_shots/WL-$1.png.
nested_shot() { "${nested[@]}" grim -o "WL-$1" "$wayland_shots/WL-$1.png" 2>/dev/null; }

# Unplugs output WL-$1 (its window in the outer sway goes) and waits until
# the nested sway no longer lists it.
unplug() {
  "${outer[@]}" swaymsg "[title=\"wlroots - WL-$1\"] kill" >/dev/null
  for _ in $(seq 100); do
    listed "WL-$1" || return 0
    sleep 0.05
  done
  return 1
}

# Checks what output WL-$1 shows, a while after the change: "figure" (lit,
# centred, nothing of the desktop) or "black" (all dark).
check_output_shows() {
  local n=$1 shows=$2 shot="$wayland_shots/WL-$1.png" lit left centre
  sleep 1
  nested_shot "$n" || { fail "WL-$n can be shot"; return; }
  read -r lit _ <<<"$(pixel_counts "$shot")"
  left=$(desktop_pixels "$shot")
  centre=$(brightest_around "$shot" 640 360)
  echo "WL-$n: $lit lit pixels, $left of the desktop's colour, the brightest channel at the centre $centre"
  check "nothing of the desktop shows on WL-$n" test "$left" = 0
  if [ "$shows" = figure ]; then
    check "the figure is drawn on WL-$n" test "$lit" -gt 500
    check "it is centred there" test "$centre" -gt 40
  else
    check "WL-$n is black" test "$lit" = 0
  fi
}

check_saver_runs() {
  check "the saver still runs $1" kill -0 "$saver_pid"
}

start_nested_sway || { fail "a nested sway lists three outputs with the desktop on them"; finish; exit; }
as_user=("${nested[@]}")
hold_keyboard || fail "a held keyboard appears on the nested sway's seat"

"${as_user[@]}" "$zorvane" /s &
saver_pid=$!
check_output_shows 1 figure
check_output_shows 2 black
check_output_shows 3 black

unplug 3 || fail "WL-3 is unplugged"
check_saver_runs "once a black output has gone"
check_output_shows 1 figure
check_output_shows 2 black

unplug 1 || fail "WL-1 is unplugged"
check_saver_runs "once the figure's output has gone"
check_output_shows 2 figure

unplug 2 || fail "WL-2 is unplugged"
check_saver_runs "with no output left"

"${nested[@]}" swaymsg create_output >/dev/null
check "a new output, WL-4, is listed" listed WL-4
check_output_shows 4 figure

"${nested[@]}" swaymsg create_output >/dev/null
check_output_shows 5 black
check_output_shows 4 figure

press a
await_saver 10
check "a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0

# Frames long enough for the watch over long frames to judge the input
# while outputs come and go: sway taking the keyboard and giving it back
# then is no loss there either.
write_settings NumParticles=400000
"${as_user[@]}" "$zorvane" /s &
saver_pid=$!
sleep 3
for step in create_output unplug; do
  if [ "$step" = create_output ]; then
    "${nested[@]}" swaymsg create_output >/dev/null
  else
    unplug 6 || fail "WL-6 is unplugged"
  fi
  sleep 2
  check "with long frames, the saver still runs after $step" kill -0 "$saver_pid"
done
press a
await_saver 60
check "with long frames, a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0

finish

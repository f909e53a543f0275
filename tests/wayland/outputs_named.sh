# The drawing output a user names with ZORVANE_OUTPUT, on a headless sway
# with two outputs: the named one carries the figure and the other stays
# black; a name the compositor does not list leaves the figure on the first
# output and says so in one line on standard error; without the variable the
# figure is on the first. Each run ends on a key with exit code 0.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

hold_keyboard || fail "a held keyboard appears on the seat"

# ZORVANE_OUTPUT (empty: unset), the output that carries the figure, the one
# left black, and the line standard error holds ("" for none).
cases=(
  "HEADLESS-2|2|1|"
  "HEADLESS-1|1|2|"
  "DP-7|1|2|ZORVANE_OUTPUT names no output \"DP-7\": drawing on the first, \"HEADLESS-1\""
  "|1|2|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r named figure black said <<<"$entry"
  echo "--- ZORVANE_OUTPUT=${named:-(unset)}"
  errors="$ZORVANE_SCRATCH/errors-${named:-unset}"
  if [ -n "$named" ]; then
    saver_env=(env ZORVANE_OUTPUT="$named")
  else
    saver_env=(env -u ZORVANE_OUTPUT)
  fi
  "${as_user[@]}" "${saver_env[@]}" "$zorvane" /s 2>"$errors" &
  saver_pid=$!
  # Both outputs covered, the figure drawn a while.
  for _ in $(seq 100); do
    [ "$(pixel_at "$cover_x" "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] &&
      [ "$(pixel_at $((output_width + cover_x)) "$cover_y")" != "$ZORVANE_DESKTOP_COLOUR" ] && break
    sleep 0.1
  done
  sleep 1
  shot_output "$figure" "$wayland_shots/figure.png"
  shot_output "$black" "$wayland_shots/black.png"
  read -r lit_figure _ <<<"$(pixel_counts "$wayland_shots/figure.png")"
  read -r lit_black _ <<<"$(pixel_counts "$wayland_shots/black.png")"
  centre=$(brightest_around "$wayland_shots/figure.png" $((output_width / 2)) $((output_height / 2)))
  echo "HEADLESS-$figure: $lit_figure lit pixels, the brightest channel at the centre $centre;" \
    "HEADLESS-$black: $lit_black lit pixels"
  check "the figure is drawn on HEADLESS-$figure" test "$lit_figure" -gt 500
  check "it is centred there" test "$centre" -gt 40
  check "HEADLESS-$black is black" test "$lit_black" = 0
  for n in 1 2; do
    shot_output "$n" "$wayland_shots/any.png"
    left=$(desktop_pixels "$wayland_shots/any.png")
    check "nothing of the desktop shows on HEADLESS-$n ($left pixels)" test "$left" = 0
  done
  press a
  await_saver 10
  check "a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
  saver_pid=
  echo "standard error: $(cat "$errors")"
  if [ -n "$said" ]; then
    check "standard error says the name is unknown, in one line" test "$(cat "$errors")" = "zorvane: $said"
  else
    check "standard error is empty" test ! -s "$errors"
  fi
  await_desktop_at "$cover_x" "$cover_y" || fail "the desktop shows again"
done

finish

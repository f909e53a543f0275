# `zorvane /s` on an output that sway scales or turns (a headless sway of
# one 1280x720 output, `swaymsg output HEADLESS-1 scale|transform` before
# the saver starts or while it is up): the figure's buffer has the output's
# pixels, so the figure is sharp (the saver's own protocol, WAYLAND_DEBUG,
# shows the buffer scale it sets and the size of the buffers Mesa makes),
# it covers the whole output with nothing of the desktop left and is centred
# there (grim takes the output's pixels); a key ends it with exit code 0.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

hold_keyboard || fail "a held keyboard appears on the seat"

# The output's settings before the saver starts, those given while it is up
# ("-": none), the buffer scale the saver must set, and the output's size in
# pixels then.
cases=(
  "scale 2|-|2|1280x720"
  "transform 90|-|1|720x1280"
  "scale 2 transform 270|-|2|720x1280"
  "scale 1|scale 2|2|1280x720"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r before during buffer_scale pixels <<<"$entry"
  echo "--- output HEADLESS-1 $before, then ${during}"
  "${as_user[@]}" swaymsg "output HEADLESS-1 scale 1 transform normal, output HEADLESS-1 $before" >/dev/null
  protocol="$ZORVANE_SCRATCH/protocol"
  : >"$protocol"
  chown "$ZORVANE_WAYLAND_UID:$ZORVANE_WAYLAND_GID" "$protocol"
  "${as_user[@]}" env WAYLAND_DEBUG=1 "$zorvane" /s 2>"$protocol" &
  saver_pid=$!
  for _ in $(seq 100); do
    [ "$(pixel_at 20 20)" != "$ZORVANE_DESKTOP_COLOUR" ] && break
    sleep 0.1
  done
  if [ "$during" != - ]; then
    sleep 0.5
    lines_before=$(wc -l <"$protocol")
    "${as_user[@]}" swaymsg "output HEADLESS-1 $during" >/dev/null
  else
    lines_before=0
  fi
  sleep 1
  shot="$wayland_shots/scaled.png"
  shot_output 1 "$shot"
  size=$(identify -format '%wx%h' "$shot")
  width=${size%x*}
  height=${size#*x}
  read -r lit _ <<<"$(pixel_counts "$shot")"
  left=$(desktop_pixels "$shot")
  centre=$(brightest_around "$shot" $((width / 2)) $((height / 2)))
  echo "HEADLESS-1: $size pixels, $lit lit, $left of the desktop's colour, the brightest channel at the centre $centre"
  check "the output has $pixels pixels" test "$size" = "$pixels"
  check "the figure is drawn there" test "$lit" -gt 500
  check "it is centred" test "$centre" -gt 40
  check "nothing of the desktop shows" test "$left" = 0
  # The buffer scales the saver set after the change (from its start when
  # there is none; the last counts), and the size of the last buffer Mesa
  # made.
  asked=$(tail -n +$((lines_before + 1)) "$protocol")
  scales=$(grep -o 'set_buffer_scale([0-9]*)' <<<"$asked" | xargs)
  buffer=$(grep -o 'create_buffer(new id wl_buffer@[0-9]*, 0, [0-9]*, [0-9]*' "$protocol" |
    awk -F', ' '{ print $3 "x" $4 }' | tail -n 1)
  echo "buffer scales set: ${scales:-none}; the last shared-memory buffer: ${buffer:-none}"
  check "the figure's surface has buffer scale $buffer_scale" test "${scales##* }" = "set_buffer_scale($buffer_scale)"
  check "the last of Mesa's buffers has the output's pixels ($pixels)" test "$buffer" = "$pixels"
  press a
  await_saver 10
  check "a key ends the saver with exit code 0 (exit: $outcome)" test "$outcome" = 0
  saver_pid=
  await_desktop_at 20 20 || fail "the desktop shows again"
done

finish

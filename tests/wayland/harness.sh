# The harness the Wayland tests stand on, tried on clients that exist: the
# headless sway run-isolated.sh starts lists its two outputs side by side,
# grim shows the desktop's colour over all of each, the virtual pointer's
# motion and click and wtype's key reach a client (weston-eventdemo, which
# logs what it receives), and the session is torn down whether its command
# ends, fails or is killed.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"

outputs=$("${as_user[@]}" swaymsg -p -t get_outputs)
check "sway lists two outputs of 1280x720" test "$(grep -c 'Current mode: 1280x720' <<<"$outputs")" = 2
check "HEADLESS-1 at 0,0 and HEADLESS-2 at 1280,0 (swaymsg)" \
  bash -c 'grep -A2 "^Output HEADLESS-1" <<<"$1" | grep -q "Position: 0,0" &&
           grep -A2 "^Output HEADLESS-2" <<<"$1" | grep -q "Position: 1280,0"' _ "$outputs"
for n in 1 2; do
  shot_output "$n" "$wayland_shots/desktop-$n.png"
  check "grim -o HEADLESS-$n: the empty desktop in its colour over all $((1280 * 720)) pixels" \
    test "$(desktop_pixels "$wayland_shots/desktop-$n.png")" = $((1280 * 720))
done

# weston-eventdemo logs the pointer's motion (surface coordinates), its
# buttons and the keys it receives.
events="$ZORVANE_SCRATCH/events.log"
hold_keyboard || fail "a held keyboard appears on the seat"
as_user_in_background stdbuf -oL weston-eventdemo --log-motion --log-button --log-key >"$events" 2>&1
demo_pid=$!
for _ in $(seq 100); do
  "${as_user[@]}" swaymsg -t get_tree -r | grep -q "\"pid\": $demo_pid," && break
  sleep 0.05
done
start_pointer 600 300 || fail "the virtual pointer starts"
pointer by 5 0 && pointer click 272 && press a
for _ in $(seq 50); do grep -q 'unicode: 97, state: released' "$events" && break; sleep 0.1; done
cat "$events"
read -r first_x second_x <<<"$(sed -n 's/^motion .* x: \([0-9]*\)\..*/\1/p' "$events" | tail -n 2 | xargs)"
check "the client sees the pointer come in, then move 5 to the right ($first_x, then $second_x)" \
  test "$((second_x - first_x))" = 5
check "it sees the left button pressed and released" \
  bash -c 'grep -q "button: 272, state: pressed" "$1" && grep -q "button: 272, state: released" "$1"' _ "$events"
check "it sees the key a from wtype" grep -q 'unicode: 97, state: pressed' "$events"

# The teardown: a session of its own, whose command reports the compositor
# and the scratch folder, ends by itself, by failing and by being killed.
session_report="$ZORVANE_SCRATCH/session"
inner() {  # inner how
  "$ZORVANE_SOURCE_DIR/tests/support/run-isolated.sh" --sway 1 bash -c \
    'echo "$ZORVANE_COMPOSITOR_PID $ZORVANE_SCRATCH" >"$1"; case "$2" in fails) exit 3 ;; killed) exec sleep 60 ;; esac' \
    _ "$session_report" "$1" &
  inner_pid=$!
  if [ "$1" = killed ]; then
    for _ in $(seq 100); do [ -s "$session_report" ] && break; sleep 0.05; done
    # As CTest's timeout does: the script and its command.
    kill "$inner_pid" $(ps -o pid= --ppid "$inner_pid")
  fi
  wait "$inner_pid"
}
for how in ends fails killed; do
  rm -f "$session_report"
  inner "$how"
  status=$?
  read -r pid folder <"$session_report"
  case "$how" in
    ends) check "a session whose command ends: exit 0 (exit: $status)" test "$status" = 0 ;;
    fails) check "a session whose command fails with 3: exit 3 (exit: $status)" test "$status" = 3 ;;
    killed) check "a killed session: exit 143 (exit: $status)" test "$status" = 143 ;;
  esac
  check "when it $how, its sway ($pid) is gone" bash -c '! kill -0 "$1" 2>/dev/null || grep -q "^State:.*Z" "/proc/$1/status"' _ "$pid"
  check "and its scratch folder $folder" test ! -e "$folder"
done

finish

# The picture leaves the screen as soon as the full-screen saver closes,
# before the settings are stored, and a store that cannot have the
# configuration directory's lock does not keep the saver from ending: here
# another process holds the lock and is stopped, as one stopped in the middle
# of its own store would be. The saver's window is off the screen while the
# saver is still storing; it ends about a second later with 0, says so in
# one line on standard error, and the file holds what the run reached.
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

mkdir -p "$XDG_CONFIG_HOME"
printf '[ZorvaneSaver]\nNumParticles=500\n' >"$settings_file"
# A stopped process in a process group that has become orphaned gets SIGHUP
# and SIGCONT from the kernel, which happened under load: the holder ignores
# the one and stops again after the other, so the lock stays held.
( trap '' HUP; exec 9<"$XDG_CONFIG_HOME"; flock -x 9; while :; do kill -STOP "$BASHPID"; done ) &
holder=$!
trap 'kill -KILL $holder 2>/dev/null' EXIT
for _ in $(seq 100); do
  flock -n "$XDG_CONFIG_HOME" true || break
  sleep 0.05
done
check "another process holds the directory's lock" bash -c '! flock -n "$1" true' _ "$XDG_CONFIG_HOME"

errors="$ZORVANE_SCRATCH/held-lock.stderr"
start_saver /s 2>"$errors" || { fail "the full-screen saver appears"; finish; exit; }
window=$saver_window
check "the window is on the screen" bash -c 'xwininfo -id "$1" | grep -q IsViewable' _ "$window"

xdotool key Escape
key_time=$(date +%s%N)
gone_while_storing=no
for _ in $(seq 400); do
  kill -0 "$saver_pid" 2>/dev/null || break
  if ! xwininfo -id "$window" 2>/dev/null | grep -q IsViewable; then
    kill -0 "$saver_pid" 2>/dev/null && gone_while_storing=yes
    break
  fi
  sleep 0.01
done
gone_ms=$((($(date +%s%N) - key_time) / 1000000))
check "the window is off the screen ${gone_ms} ms after the key, while the saver is still storing" \
  test "$gone_while_storing" = yes
await_saver 6
end_ms=$((($(date +%s%N) - key_time) / 1000000))
check "the saver ends with 0 within 6 s of the key (exit: $outcome, after ${end_ms} ms)" test "$outcome" = 0
[ "$outcome" = running ] && { kill -KILL "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
echo "standard error: $(cat "$errors")"
check "one line on standard error says that the lock was not had" \
  bash -c '[ "$(grep -c . "$1")" = 1 ] && grep -q -F "$2" "$1"' _ "$errors" "$XDG_CONFIG_HOME"
angle=$(setting CameraAngle)
check "the settings hold the camera angle reached ($angle)" greater "${angle:-0}" 0.005
check "... and the value the file held" test "$(setting NumParticles)" = 500
check "no temporary file is left: $(ls -A "$XDG_CONFIG_HOME" | tr '\n' ' ')" \
  test "$(ls -A "$XDG_CONFIG_HOME")" = zorvane.ini
finish

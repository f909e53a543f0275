# When the compositor dies under `zorvane /s`, the saver ends with 255 after
# storing the settings, as it does when it loses the X server: the file's
# out-of-range values come back corrected, its comment kept, every key
# there.
source "$ZORVANE_SOURCE_DIR/tests/wayland/wayland_lib.sh"
require_wayland_back_end

write_settings "NumParticles=12.9" "AnimateRotation=5" "; kept"
start_wayland_saver || { fail "the saver covers the output"; finish; exit; }
kill "$ZORVANE_COMPOSITOR_PID"
await_saver 10
check "the saver ends with 255 when sway dies (exit: $outcome)" test "$outcome" = 255
check "the settings were stored: NumParticles 12.9 becomes 12" test "$(setting NumParticles)" = 12
check "and AnimateRotation 5 becomes 1" test "$(setting AnimateRotation)" = 1
check "the hand-written comment survives" grep -q '^; kept' "$settings_file"
check "every key is there after the store" test "$(grep -c '=' "$settings_file")" = 20

finish

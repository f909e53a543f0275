# What every run does on its way out, whatever its mode: the settings read at
# start are stored at exit, an error exit included; and without an X server
# each mode that needs one says so in one line and fails.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
zorvane="$ZORVANE_BINARY_DIR/zorvane"

mkdir -p "$XDG_CONFIG_HOME"
printf '[ZorvaneSaver]\r\nNumParticles=12.9\r\nAnimateRotation=5\r\n; kept\r\n' >"$settings_file"
status=0
"$zorvane" /x || status=$?
check "/x exits with 255 (exit: $status)" test "$status" = 255
check "the error exit still stores the settings: NumParticles 12.9 becomes 12" test "$(setting NumParticles)" = 12
check "and AnimateRotation 5 becomes 1" test "$(setting AnimateRotation)" = 1
check "the hand-written comment survives" grep -q '^; kept' "$settings_file"
check "every key is there after the store" test "$(grep -c '=' "$settings_file")" = 20

# No X server: a display nobody serves.
for words in /s "/p 4194305" /c "" "/c:4194305"; do
  status=0
  err=$(DISPLAY=:97 timeout 10 "$zorvane" $words 2>&1 >/dev/null) || status=$?
  lines=$(printf '%s' "$err" | grep -c .)
  check "'$words' without an X server fails (exit: $status)" test "$status" != 0 -a "$status" != 124
  check "'$words' without an X server says so in one line: $err" test "$lines" = 1
done
status=0
DISPLAY=:97 "$zorvane" /a 2>/dev/null || status=$?
check "/a answers 255 with or without an X server (exit: $status)" test "$status" = 255
finish

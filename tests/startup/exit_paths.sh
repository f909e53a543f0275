# What every run does on its way out, whatever its mode: the settings read at
# start are stored at exit, an error exit included, and a store that cannot
# be written changes nothing else; without an X server each mode that needs
# one says so in one line and fails.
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

# A file-size limit of 0 bytes (as a full quota does): the store at exit
# fails like any failed write, the program still ends with its own code, the
# old file stays whole and no temporary file is left.
for fixture in fresh existing; do
  rm -rf "$XDG_CONFIG_HOME"
  if [ "$fixture" = existing ]; then
    mkdir -p "$XDG_CONFIG_HOME"
    printf '[ZorvaneSaver]\r\nNumParticles=12\r\n; kept\r\n' >"$settings_file"
  fi
  status=0
  bash -c 'ulimit -f 0; exec "$1" /x' _ "$zorvane" 2>/dev/null || status=$?
  check "$fixture file, file-size limit 0: /x exits with 255, not by SIGXFSZ's 153 (exit: $status)" test "$status" = 255
  left=$(ls -A "$XDG_CONFIG_HOME" 2>/dev/null | tr '\n' ' ')
  expected=$([ "$fixture" = existing ] && echo "zorvane.ini ")
  check "$fixture file, file-size limit 0: no temporary file is left (${left:-nothing})" test "$left" = "$expected"
  if [ "$fixture" = existing ]; then
    check "existing file, file-size limit 0: the file is as it was" \
      test "$(od -c "$settings_file")" = "$(printf '[ZorvaneSaver]\r\nNumParticles=12\r\n; kept\r\n' | od -c)"
  fi
done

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

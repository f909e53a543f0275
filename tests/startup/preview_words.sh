# The words after a preview's id, through the real program: a value outside
# its range, or a --delay beyond the slider's end, ends the preview with 255
# before it makes a window, with one line on standard error that names the
# key (or --delay) and the range, and nothing of the words in the settings
# file; the settings are still stored on the way out, as on every run, so a
# file that holds them all stays byte for byte as it was. Values within
# their ranges preview and reach the file.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
zorvane="$ZORVANE_BINARY_DIR/zorvane"
err="$ZORVANE_SCRATCH/preview.err"
before="$ZORVANE_SCRATCH/before.ini"

make_parent_window
trap 'kill $parent_pid 2>/dev/null' EXIT
[ -n "$parent" ] || { fail "a window to preview in"; finish; exit; }

# A file with every setting, as a run stores them: an error exit writes it.
"$zorvane" /x 2>/dev/null
cp "$settings_file" "$before"
check "a run stores every setting (the file to compare against)" test "$(grep -c '=' "$before")" = 20

# The preview's windows in the parent.
children() { xwininfo -children -id "$parent" 2>/dev/null | grep -c '"Preview"'; }

# Runs the preview with the words given ($2 on), watching the parent for a
# window of the preview until the program ends (ten seconds at most), and
# checks the refusal with the reason $1.
expect_refused() {
  local reason=$1; shift
  cp "$before" "$settings_file"
  timeout 10 "$zorvane" /p "$parent" "$@" 2>"$err" >/dev/null &
  local pid=$!
  made=
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(children)" -gt 0 ] && made=yes
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
  check "'$*' ends with 255 (exit: $status)" test "$status" = 255
  check "'$*' says why in one line ($(head -c 200 "$err"))" \
    bash -c '[ "$(wc -l <"$1")" = 1 ] && grep -qF -- "$2" "$1"' _ "$err" "$reason"
  check "'$*' makes no window in the parent" test -z "$made"
  check "'$*' leaves the settings file byte for byte" cmp -s "$before" "$settings_file"
}

expect_refused "zorvane: NumParticles=100000000 is outside its range, 1 to 1000000" NumParticles=100000000
expect_refused "zorvane: --delay takes microseconds from 0 to 100000" --delay 2147483647
expect_refused "CameraAngle=7 is outside its range" NumParticles=1500 --fps CameraAngle=7
expect_refused "TextureFileName takes a path of 1 to 259 bytes" 'TextureFileName=%20spot.bmp'

# Within their ranges: the preview runs, the file gets them, and the window's
# going ends it with 0.
cp "$before" "$settings_file"
"$zorvane" /p "$parent" NumParticles=1 ColorAnimationSpeed=100 --delay 100000 2>"$err" &
saver_pid=$!
child=
for _ in $(seq 100); do
  [ "$(children)" -gt 0 ] && child=yes && break
  kill -0 "$saver_pid" 2>/dev/null || break
  sleep 0.1
done
check "the ends of the ranges preview inside the window" test -n "$child"
check "... with the count in the file" test "$(setting NumParticles)" = 1
check "... and the speed" test "$(setting ColorAnimationSpeed)" = 100
kill "$parent_pid"; wait "$parent_pid" 2>/dev/null
await_saver 30
check "... ending with 0 when the window goes (exit: $outcome)" test "$outcome" = 0
[ "$outcome" = running ] && { kill "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
check "... saying nothing" test ! -s "$err"
finish

# Every mode of the real executable, chosen by its command-line tail: full
# screen, configuration dialog, preview, and the tails that name no mode.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
zorvane="$ZORVANE_BINARY_DIR/zorvane"
driver="$zorvane"  # start_saver runs the real program with the words given
dialog_title="Zorvane OpenGL Screen Saver Configuration"

make_parent_window
trap 'kill $parent_pid 2>/dev/null' EXIT
[ -n "$parent" ] || { fail "a window to preview in"; finish; exit; }

# The dialog window of a running program, or nothing.
find_dialog() { xdotool search --name "^$dialog_title\$" 2>/dev/null | head -n 1; }

# Runs zorvane with the given words (through the shell, so that the tail is
# exactly as written; $2, when given, is the program name it runs under),
# answers the dialog it must open with Escape, and checks the exit code 2.
expect_dialog() {
  local words=$1 name=${2:-$zorvane}
  bash -c "exec -a '$name' \"$zorvane\" $words" &
  saver_pid=$!
  local dialog=
  for _ in $(seq 100); do
    dialog=$(find_dialog)
    [ -n "$dialog" ] && break
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$dialog" ]; then
    fail "'$words' opens the configuration dialog"
    kill "$saver_pid" 2>/dev/null; wait "$saver_pid" 2>/dev/null
    return
  fi
  sleep 0.5
  xdotool windowfocus --sync "$dialog"
  xdotool key Escape
  await_saver 10
  check "'$words' opens the dialog; Escape ends it with 2 (exit: $outcome)" test "$outcome" = 2
  [ "$outcome" = running ] && { kill "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
}

# Runs the full-screen saver with the given words, closes it with a key and
# checks the exit code 0.
expect_full_screen() {
  local words=$1
  if ! start_saver $words; then
    fail "'$words' runs the full-screen saver"
    stop_saver
    return
  fi
  check "'$words' makes a window titled \"Screen Saver\"" \
    test "$(xdotool getwindowname "$saver_window")" = "Screen Saver"
  xdotool key space
  await_saver 5
  check "'$words' runs full screen and a key ends it with 0 (exit: $outcome)" test "$outcome" = 0
  [ "$outcome" = running ] && stop_saver
}

# Runs a preview inside the test's window with the given words (which name
# it), checks the child window, then destroys the parent: exit code 0.
expect_preview() {
  local words=$1
  kill "$parent_pid" 2>/dev/null; wait "$parent_pid" 2>/dev/null
  if ! make_parent_window; then fail "a window to preview in for '$words'"; return; fi
  words=${words//N/$parent}
  bash -c "exec \"$zorvane\" $words" &
  saver_pid=$!
  local child=
  for _ in $(seq 100); do
    child=$(xwininfo -children -id "$parent" 2>/dev/null | awk '/"Preview"/ { print $1; exit }')
    [ -n "$child" ] && break
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  check "'$words' previews inside the given window" test -n "$child"
  kill "$parent_pid"; wait "$parent_pid" 2>/dev/null
  await_saver 5
  check "'$words' ends with 0 when its window goes (exit: $outcome)" test "$outcome" = 0
  [ "$outcome" = running ] && { kill "$saver_pid"; wait "$saver_pid" 2>/dev/null; }
}

# Runs zorvane with the given words and checks that it ends at once with 255
# and shows no window. With "usage" as $2 (a tail that names no mode) the
# usage must be on standard error: every mode, the version and where the
# settings live; otherwise standard error stays empty.
expect_refusal() {
  local words=$1 says=${2:-}
  local before after status=0 err="$ZORVANE_SCRATCH/refusal.err"
  before=$(xwininfo -root -tree | grep -c '^ *0x')
  timeout 10 bash -c "exec \"$zorvane\" $words" 2>"$err" >"$ZORVANE_SCRATCH/refusal.out" || status=$?
  after=$(xwininfo -root -tree | grep -c '^ *0x')
  check "'$words' exits with 255 (exit: $status)" test "$status" = 255
  check "'$words' shows no window" test "$before" = "$after"
  check "'$words' writes nothing on standard output" test ! -s "$ZORVANE_SCRATCH/refusal.out"
  if [ "$says" = usage ]; then
    local mode
    for mode in '^  /s ' '^  /p ID ' '^  /c\[:ID\] ' '^  /a ' '^Zorvane 1\.8,' 'zorvane\.ini'; do
      check "'$words' shows the usage on standard error: $mode" grep -q -- "$mode" "$err"
    done
  else
    check "'$words' says nothing on standard error" test ! -s "$err"
  fi
}

for words in /s -s S /save //s; do expect_full_screen "$words"; done
for words in /c "/c:$parent" /c:0 /c:12ab '' '"   "'; do expect_dialog "$words"; done
for words in '/p N' '/pN' '/p   N' '/l N'; do expect_preview "$words"; done
for words in /p '/p 0' "/p:$parent" "\$'/p\\t$parent'" /a; do expect_refusal "$words"; done
for words in /x /1 "\$'/\\ts'" --help -h --version "'-?'"; do expect_refusal "$words" usage; done

# A program name with blanks in quotes is skipped whole; one whose closing
# quote is missing leaves an empty tail, which opens the dialog.
mkdir -p "$ZORVANE_SCRATCH/my saver"
ln -sf "$zorvane" "$ZORVANE_SCRATCH/my saver/zorvane"
expect_full_screen_named() {
  "$ZORVANE_SCRATCH/my saver/zorvane" /s &
  saver_pid=$!
  for _ in $(seq 100); do
    saver_window=$(find_saver_window)
    [ -n "$saver_window" ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool key space
  await_saver 5
  check "a program name with a blank is skipped whole: /s runs full screen (exit: $outcome)" test "$outcome" = 0
}
expect_full_screen_named
expect_dialog "/s" '"unclosed'
finish

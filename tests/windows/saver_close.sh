# The real zorvane.scr /s under Wine: its window covers the screen, the
# helix lights it, and it closes with exit code 0 on a key, a click and a
# cursor movement of 5 pixels (|dx| + |dy|), while one of 4 pixels leaves it
# open. Each close is a fresh run.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"

# Starts /s with the cursor at the screen's centre and waits until its
# window is up and drawing (a screenshot lit by the figure); sets window.
# False, with the failure said, when either is missing.
start_full_screen() {
  xdotool mousemove 640 360
  start_scr /s
  window=$(await_scr_window "Screen Saver")
  if [ -z "$window" ]; then
    fail "the full-screen window appears ($1)"
    kill_scr
    return 1
  fi
  local lit=0 red=0 blue=0
  for _ in $(seq 50); do
    screenshot "$shots/$1.png"
    read -r lit red blue <<<"$(pixel_counts "$shots/$1.png")"
    [ "$lit" -gt 500 ] && [ "$red" -gt 50 ] && [ "$blue" -gt 50 ] && break
    sleep 0.2
  done
  echo "lit pixels ($1): $lit, red $red, blue $blue"
  if [ "$lit" -le 500 ] || [ "$red" -le 50 ] || [ "$blue" -le 50 ]; then
    fail "the helix lights the screen ($1)"
    kill_scr
    return 1
  fi
}

echo "== the window and its picture"
start_full_screen window && {
  info=$(xwininfo -id "$window")
  check "the window covers the screen, 1280x720 at 0,0" \
    bash -c 'grep -q "Absolute upper-left X:  0$" <<<"$1" && grep -q "Absolute upper-left Y:  0$" <<<"$1" &&
             grep -q "Width: 1280$" <<<"$1" && grep -q "Height: 720$" <<<"$1"' _ "$info"
  pass "the helix lights the screen in ChromaDepth's red and blue"
  centre=$(brightest_around "$shots/window.png" 640 360)
  check "the figure is centred (the brightest channel at the centre: $centre)" test "$centre" -gt 40
  xdotool key a
  await_saver 10
  check "a key closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
}
kill_scr

echo "== a click"
start_full_screen click && {
  xdotool click 1
  await_saver 10
  check "a click closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
}
kill_scr

echo "== cursor movements"
start_full_screen move-4 && {
  xdotool mousemove 642 362
  await_saver 2
  check "a movement of 4 pixels (2 + 2) leaves it open" test "$outcome" = running
  xdotool key a
  await_saver 10
  check "then a key closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
}
kill_scr
start_full_screen move-5 && {
  xdotool mousemove 643 362
  await_saver 10
  check "a movement of 5 pixels (3 + 2) closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
}
kill_scr

finish

# zorvane-hack in a window of its own, as a user starts it by hand: with
# --window, and with no words at all when XSCREENSAVER_WINDOW is unset. A
# top-level window titled "Zorvane" appears that the window manager may
# close; the saver draws in it with the options given (the count written
# into the settings before it starts, the frame-rate overlay in its
# corner); the window manager's close ends it with 0 and the settings
# stored; SIGTERM, SIGINT and SIGHUP reach the saver and end it the same
# way; a saver killed by a signal takes the hack with it by that signal.
# The window is resizable, and the saver follows its size, the overlay
# staying in the corner. It carries the program's icon, the dialog's.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
hack="$ZORVANE_BINARY_DIR/zorvane-hack"
close_request="$ZORVANE_BINARY_DIR/send_close_request"

hack_pid=
cleanup() { [ -n "$hack_pid" ] && kill "$hack_pid" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT

# Starts the hack with the given words and waits for its window and for the
# saver drawing in it; sets hack_pid, own (the hack's window) and child
# (the saver's window in it).
start_hack() {
  env -u XSCREENSAVER_WINDOW "$hack" "$@" &
  hack_pid=$!
  own= child=
  for _ in $(seq 100); do
    own=$(xdotool search --classname '^zorvane-hack$' 2>/dev/null | head -n 1)
    [ -n "$own" ] && child=$(xwininfo -children -id "$own" 2>/dev/null | awk '/^ +0x/ { print $1; exit }')
    [ -n "$child" ] && xprop -id "$child" WM_CLASS 2>/dev/null | grep -q WindowsScreenSaverClass && return 0
    kill -0 "$hack_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to $1 seconds for the hack to end; sets outcome to its exit code
# or "running".
await_hack() {
  outcome=running
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$hack_pid" 2>/dev/null; then
      wait "$hack_pid"
      outcome=$?
      hack_pid=
      return
    fi
    sleep 0.1
  done
}

start_hack --window --count 300 --fps || { fail "zorvane-hack --window shows a window with the saver in it"; finish; exit; }
pass "zorvane-hack --window shows a window with the saver in it"
check "it is a top-level window" bash -c 'xwininfo -tree -id "$1" | grep -q "Parent window id: $(xwininfo -root | awk "/Window id:/ { print \$4 }")"' _ "$own"
check "its title is \"Zorvane\"" test "$(xdotool getwindowname "$own")" = Zorvane
check "its class is Zorvane" bash -c 'xprop -id "$1" WM_CLASS | grep -q "\"zorvane-hack\", \"Zorvane\""' _ "$own"
check "the window manager may close it (WM_DELETE_WINDOW)" \
  bash -c 'xprop -id "$1" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW' _ "$own"
check "it names the hack's pid" test "$(xdotool getwindowpid "$own")" = "$hack_pid"
icon_sizes=$(xprop -id "$own" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
check "it carries the program's icon at 32 and 64 pixels (_NET_WM_ICON: ${icon_sizes:-none})" \
  test "$icon_sizes" = "Icon (32 x 32) Icon (64 x 64) "
icon_values() { xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON | sed 's/^_NET_WM_ICON=//'; }
own_icon=$(icon_values "$own")
check "... whose pixels are drawn (some not transparent)" \
  bash -c 'tr "," "\n" <<<"$1" | awk "NR > 2 && \$1 + 0 >= 2^24 { n++ } END { exit !(n > 100) }"' _ "$own_icon"
check "it sets no fixed size (resizable)" bash -c '! xprop -id "$1" WM_NORMAL_HINTS | grep -q "maximum size"' _ "$own"
own_size=$(xwininfo -id "$own" | awk '/Width:|Height:/ { printf "%s ", $2 }')
child_size=$(xwininfo -id "$child" | awk '/Width:|Height:/ { printf "%s ", $2 }')
check "it is 640 by 480 ($own_size)" test "$own_size" = "640 480 "
check "the saver fills it ($child_size)" test "$child_size" = "$own_size"
check "the count was written into the settings before the saver started" test "$(setting NumParticles)" = 300
sleep 1.5
screenshot "$shots/own.png" "$own"
read -r lit red blue <<<"$(pixel_counts "$shots/own.png")"
echo "own window: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "the helix is drawn in it" test "$lit" -gt 100 -a "$red" -gt 10 -a "$blue" -gt 10
convert "$shots/own.png" -crop 100x30+0+450 +repage "$shots/own-corner.png"
corner=$(convert "$shots/own-corner.png" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '$1 > 240 && $2 > 240 && $3 > 240 { n++ } END { print n + 0 }')
check "the frame rate shows in its bottom-left corner ($corner white pixels)" test "$corner" -gt 30

xdotool windowsize "$own" 800 600
follows() { [ "$(xwininfo -id "$child" | awk '/Width:|Height:/ { printf "%s ", $2 }')" = "800 600 " ]; }
for _ in $(seq 20); do follows && break; sleep 0.1; done
check "resized to 800 by 600, the saver follows" follows
sleep 1.5
screenshot "$shots/own-resized.png" "$own"
convert "$shots/own-resized.png" -crop 100x30+0+570 +repage "$shots/own-resized-corner.png"
corner=$(convert "$shots/own-resized-corner.png" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '$1 > 240 && $2 > 240 && $3 > 240 { n++ } END { print n + 0 }')
check "... with the frame rate in the new bottom-left corner ($corner white pixels)" test "$corner" -gt 30

"$close_request" "$own"
await_hack 5
check "the window manager's close ends it with 0 (exit: $outcome)" test "$outcome" = 0
check "... and its window is gone" bash -c '! xwininfo -id "$1" >/dev/null 2>&1' _ "$own"
angle=$(setting CameraAngle)
check "... after storing the settings (camera angle ${angle:-none})" greater "${angle:-0}" 0.01

for signal in TERM INT HUP; do
  start_hack || { fail "with no words it shows a window of its own (SIG$signal run)"; continue; }
  pass "with no words and no XSCREENSAVER_WINDOW it shows a window of its own (SIG$signal run)"
  saver_pid=$(xdotool getwindowpid "$child")
  check "the saver in it is the hack's child" test "$(parent_pid "$saver_pid")" = "$hack_pid"
  sleep 1
  before=$(setting CameraAngle)
  kill -"$signal" "$hack_pid"
  await_hack 5
  check "SIG$signal ends it with 0 (exit: $outcome)" test "$outcome" = 0
  check "... the saver too" bash -c '! kill -0 "$1" 2>/dev/null' _ "$saver_pid"
  after=$(setting CameraAngle)
  check "... after it stored the settings (camera angle ${before:-none} to ${after:-none})" \
    greater "${after:-0}" "${before:-0}"
done

# The dialog's icon comes from the program's resources: the hack's is the same.
"$ZORVANE_BINARY_DIR/zorvane" /c &
dialog_pid=$!
dialog=$(await_named_window "^Zorvane OpenGL Screen Saver Configuration\$")
check "the hack's window icon is the configuration dialog's, pixel for pixel" \
  bash -c '[ -n "$1" ] && [ -n "$2" ] && [ "$1" = "$2" ]' _ "$own_icon" "$([ -n "$dialog" ] && icon_values "$dialog")"
kill "$dialog_pid"
wait "$dialog_pid" 2>/dev/null

start_hack --window || { fail "a third window"; finish; exit; }
saver_pid=$(xdotool getwindowpid "$child")
kill -KILL "$saver_pid"
await_hack 5
check "a saver killed by SIGKILL ends the hack by SIGKILL (exit: $outcome)" test "$outcome" = 137
finish

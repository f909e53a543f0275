# The saver under Debian's xsecurelock, run as an unprivileged user with
# XSECURELOCK_SAVER naming zorvane-hack: xsecurelock starts it with
# XSCREENSAVER_WINDOW set (its saver multiplexer also gives -root), and our
# window draws the helix in the locker's window. A key brings up the
# locker's real password prompt (auth_x11); a wrong password keeps the
# screen locked and the saver running; the right one unlocks, and the
# locker ends the saver, which stores its settings. The locker gives -root
# as XScreenSaver does, but its saver runs with the settings file's values:
# the helix angle that the file animates moves, and the file's camera speed
# stays.
#
# NOTE: only the part that checks the password with the system (PAM,
# authproto_pam, which needs the user's real password) is replaced: by a
# small authentication protocol module of the test's own that takes one
# fixed password, given through XSECURELOCK_AUTHPROTO. Everything else,
# the locker, its saver multiplexer and its password prompt, is Debian's.
source "$ZORVANE_SOURCE_DIR/tests/desktop/manager_lib.sh"

command -v xsecurelock >/dev/null || { fail "xsecurelock is installed (tools/setup.sh installs it)"; finish; exit; }

password="open sesame"
authproto="$xs/bin/authproto_test"
attempts="$xs/attempts"
# The protocol: the module asks with a packet "P <length>\n<prompt>\n" and
# reads the answer "p <length>\n<password>\n"; its exit code is the verdict.
# It notes each answer it got.
cat >"$authproto" <<MODULE
#!/bin/sh
printf 'P 10\nPassword: \n'
read -r header
read -r answer
if [ "\$answer" = "$password" ]; then echo right >>"$attempts"; exit 0; fi
echo wrong >>"$attempts"
exit 1
MODULE
chmod 755 "$authproto"
mkdir -p "$(dirname "$user_settings")"
printf '[ZorvaneSaver]\nDeltaAngle=0.000000\nAnimateDeltaAngle=1\nCameraAngleAnimationSpeed=2\n' >"$user_settings"
hand_to_user
log="$xs/xsecurelock.log"

locker_pid=
cleanup() {
  [ -n "$locker_pid" ] && kill "$locker_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

"${as_user[@]}" XSECURELOCK_SAVER="$xs/bin/zorvane-hack" XSECURELOCK_AUTHPROTO="$authproto" \
  xsecurelock >"$log" 2>&1 &
locker_pid=$!

# The locker's windows live in the composite overlay window, which the
# window tree from the root does not list: the saver is found among the
# locker's processes, and our window in the one the locker gave it.
saver_shown() {
  local pid
  saver_pid=
  for pid in $(descendants "$locker_pid"); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = zorvane ] && saver_pid=$pid
  done
  [ -n "$saver_pid" ] || return 1
  given=$(tr '\0' '\n' <"/proc/$saver_pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  window=$(our_child "$given")
  [ -n "$window" ]
}
wait_for 15 saver_shown || { fail "the locker starts the saver"; cat "$log"; finish; exit; }
pass "the locker starts the saver (pid $saver_pid)"
check "it runs as the locker's user" test "$(stat -c %u "/proc/$saver_pid")" = "$(stat -c %u "/proc/$locker_pid")"
check "our window is in the locker's window (\$XSCREENSAVER_WINDOW, $given)" \
  test "$(xdotool getwindowpid "$window")" = "$saver_pid"
given_size=$(xwininfo -id "$given" | awk '/Width:|Height:/ { printf "%s ", $2 }')
window_size=$(xwininfo -id "$window" | awk '/Width:|Height:/ { printf "%s ", $2 }')
check "... and fills it ($window_size against $given_size)" test "$window_size" = "$given_size"
check "the saver was started by the locker's saver module" \
  grep -q saver_multiplex "/proc/$(parent_pid "$saver_pid")/cmdline"
sleep 1.5
screenshot "$shots/locked.png"
read -r lit red blue <<<"$(pixel_counts "$shots/locked.png")"
echo "locked screen: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "the helix is drawn on the locked screen" test "$lit" -gt 500 -a "$red" -gt 50 -a "$blue" -gt 50

# The locker's password prompt.
xdotool key a
sleep 1
xdotool type --delay 20 "not the password"
xdotool key Return
sleep 2
check "the prompt took a wrong password" test "$(cat "$attempts" 2>/dev/null)" = wrong
check "a wrong password keeps the screen locked" kill -0 "$locker_pid"
check "... and the saver running" kill -0 "$saver_pid"
before=$(setting CameraAngle)

xdotool key a
sleep 1
xdotool type --delay 20 "$password"
xdotool key Return
wait_for 10 bash -c '! kill -0 "$1" 2>/dev/null' _ "$locker_pid"
status=running
if ! kill -0 "$locker_pid" 2>/dev/null; then
  wait "$locker_pid"
  status=$?
  locker_pid=
fi
check "the prompt took the right password" test "$(tail -n 1 "$attempts" 2>/dev/null)" = right
check "the right password unlocks (xsecurelock's exit: $status)" test "$status" = 0
wait_for 5 bash -c '! kill -0 "$1" 2>/dev/null' _ "$saver_pid"
check "the locker ended the saver" bash -c '! kill -0 "$1" 2>/dev/null' _ "$saver_pid"
check "... which stored its settings (camera angle ${before:-none} to $(setting CameraAngle))" \
  greater "$(setting CameraAngle)" "${before:-0}"
check "the locker saw the saver fail in no way" bash -c '! grep -i "saver failed" "$1"' _ "$log"
check "the saver ran with the file's values: the helix angle moved ($(setting DeltaAngle))" \
  bash -c '[ -n "$1" ] && [ "$1" != 0.000000 ]' _ "$(setting DeltaAngle)"
check "... AnimateDeltaAngle=$(setting AnimateDeltaAngle) and the camera speed $(setting CameraAngleAnimationSpeed) stayed" \
  test "$(setting AnimateDeltaAngle)/$(setting CameraAngleAnimationSpeed)" = 1/2
finish

# The hack's options under Debian's xscreensaver 6, as the settings pane
# writes them on the programs line of ~/.xscreensaver (display name, GL
# visual, options on continuation lines), run as an unprivileged user.
# The first hack has --fps and two changed controls: the daemon runs it,
# the settings file gets the two values before it draws, and the frame
# rate shows in the bottom-left corner. The second has no option: each
# setting is the pane's default again, not what the first wrote, and the
# corner stays dark. The third has --delay 100000: at most ten frames a
# second, fewer than the second drew (frames counted by the camera angle
# the runs store). Then the settings program finds the description of the
# hack, in a mount namespace where it lies in xscreensaver's own folder (as
# root only), and its preview runs the first line as the pane shows it: the
# helix angle, animated in the file but not on the line, stays still.
source "$ZORVANE_SOURCE_DIR/tests/desktop/manager_lib.sh"

for tool in xscreensaver xscreensaver-command xscreensaver-settings; do
  command -v "$tool" >/dev/null || { fail "$tool is installed (tools/setup.sh installs xscreensaver)"; finish; exit; }
done

camera_speed=2
write_xscreensaver_file "$(cat <<LIST
								      \\
  GL: 		     "Zorvane" 	$xs/bin/zorvane-hack --root	      \\
				  --camera-angle-speed $camera_speed --count 1500 --fps	    \\n\\
  GL: 		     "Zorvane plain" 	$xs/bin/zorvane-hack --root	    \\n\\
  GL: 		     "Zorvane slow" 	$xs/bin/zorvane-hack --root --delay 100000	    \\n
LIST
)"
hand_to_user
log="$xs/daemon.log"

daemon_pid=
settings_pid=
hack_pids=()
cleanup() {
  [ -n "$settings_pid" ] && kill "$settings_pid" 2>/dev/null
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Runs the n-th hack of the list ($1) until our window draws in the daemon's
# window; sets hack_pid, hack_window, child and started (the time the
# daemon's log named the hack).
run_hack() {
  local line
  "${as_user[@]}" xscreensaver-command -select "$1" >/dev/null
  wait_for 10 bash -c '[ "$(grep -c "forked \"[^\"]*zorvane-hack --root[^\"]*\" in pid" "$1")" -ge "$2" ]' _ "$log" "$1" ||
    return 1
  started=$(now)
  line=$(grep -o 'forked "[^"]*zorvane-hack --root[^"]*" in pid [0-9]* on window 0x[0-9a-fA-F]*' "$log" | sed -n "$1p")
  echo "daemon: $line"
  hack_pid=$(awk '{ print $(NF - 3) }' <<<"$line")
  hack_window=$(awk '{ print $NF }' <<<"$line")
  hack_pids+=("$hack_pid")
  child_shown() { child=$(our_child "$hack_window"); [ -n "$child" ]; }
  wait_for 5 child_shown
}

# Ends the running hack with a key, as a user would; sets ended.
end_hack() {
  xdotool key a
  ended=$(now)
  wait_for 5 bash -c '! kill -0 "$1" 2>/dev/null' _ "$hack_pid"
}

# True when the daemon's log tells of no abnormal end of hack pid $1 (a
# pattern), nor of a crash of zorvane-hack ("crashed with status 1" is what
# it says of a hack that refused its words).
no_abnormal_end() {
  ! grep -E "pid $1.*(abnormal|SIGKILL|crashed|dumped|status)|zorvane-hack.*(crashed|abnormal)" "$log"
}

# Frames per second of a run, from the camera angle it stored ($1 before,
# $2 after; 0.001 radians a frame times the speed, $3) over its time.
frame_rate() {
  awk -v a="$1" -v b="$2" -v s="$3" -v t0="$started" -v t1="$ended" \
    'BEGIN { printf "%.1f", (b - a) / (0.001 * s) / (t1 - t0) }'
}

# The white pixels of the bottom-left corner of the screen, where the frame
# rate shows.
corner_white() {
  convert "$1" -gravity SouthWest -crop 240x80+0+0 +repage "$1.corner.png"
  white_pixels "$1.corner.png"
}

"${as_user[@]}" xscreensaver --no-splash --verbose --log "$log" >/dev/null 2>&1 &
daemon_pid=$!
wait_for 10 "${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1

run_hack 1 || { fail "the daemon runs the hack with the pane's options"; cat "$log"; finish; exit; }
pass "the daemon runs the hack with the pane's options"
check "the settings file got the count before the saver drew" test "$(setting NumParticles)" = 1500
check "... and the camera's speed" test "$(setting CameraAngleAnimationSpeed)" = "$camera_speed"
sleep 2.5
screenshot "$shots/fps.png"
read -r lit red blue <<<"$(pixel_counts "$shots/fps.png")"
fps_corner=$(corner_white "$shots/fps.png")
echo "with --fps: $lit lit pixels, $fps_corner white in the corner"
check "the helix is drawn" test "$lit" -gt 500
end_hack
check "a key ends it" bash -c '! kill -0 "$1" 2>/dev/null' _ "$hack_pid"
check "the daemon saw no abnormal end of the hack" no_abnormal_end "$hack_pid"

before=$(setting CameraAngle)
run_hack 2 || { fail "the daemon runs the hack without options"; finish; exit; }
sleep 2.5
screenshot "$shots/plain.png"
plain_corner=$(corner_white "$shots/plain.png")
echo "without --fps: $plain_corner white pixels in the corner"
check "the frame rate shows in the corner with --fps only ($fps_corner against $plain_corner white pixels)" \
  test "$fps_corner" -gt $((plain_corner + 50))
check "an option not given is the pane's default, not the first line's 1500 (count $(setting NumParticles))" \
  test "$(setting NumParticles)" = 1000
check "... and so is the camera's speed ($(setting CameraAngleAnimationSpeed))" \
  test "$(setting CameraAngleAnimationSpeed)" = 1
end_hack
# The camera's speed of the second and third lines is the default, 1.
plain_rate=$(frame_rate "$before" "$(setting CameraAngle)" 1)

before=$(setting CameraAngle)
run_hack 3 || { fail "the daemon runs the hack with --delay"; finish; exit; }
sleep 3
end_hack
slow_rate=$(frame_rate "$before" "$(setting CameraAngle)" 1)
echo "frames per second: $plain_rate without a delay, $slow_rate with --delay 100000"
check "--delay 100000 gives at most ten frames a second ($slow_rate)" \
  awk -v r="$slow_rate" 'BEGIN { exit !(r <= 10.5 && r >= 1) }'
check "... fewer than without it ($plain_rate)" greater "$plain_rate" "$slow_rate"
for pid in "${hack_pids[@]}"; do
  check "the daemon saw no abnormal end of hack $pid" no_abnormal_end "$pid"
done
"${as_user[@]}" xscreensaver-command -exit >/dev/null 2>&1
wait "$daemon_pid" 2>/dev/null
daemon_pid=

# The settings program reads descriptions from its own folder only. As root,
# a mount namespace puts ours there beside Debian's; the program, run as the
# daemon's user, reads it, runs the hack in its pane with the line's options
# and says nothing against the description.
if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  config="$ZORVANE_SCRATCH/config"
  mkdir -p "$config"
  cp /usr/share/xscreensaver/config/*.xml "$config/" 2>/dev/null
  cp "$ZORVANE_SOURCE_DIR/packaging/zorvane-hack.xml" "$config/"
  # The dialog left the helix angle animated; the pane shows the box clear.
  "${as_user[@]}" sed -i -e 's/^AnimateDeltaAngle=.*/AnimateDeltaAngle=1\r/' \
    -e 's/^DeltaAngle=.*/DeltaAngle=5.000000\r/' "$user_settings"
  pane_log="$xs/settings.log"
  unshare --mount --propagation private bash -c \
    'mount --bind "$1" /usr/share/xscreensaver/config && shift && exec "$@" xscreensaver-settings --debug' \
    _ "$config" "${as_user[@]}" >"$pane_log" 2>&1 &
  settings_pid=$!
  wait_for 15 grep -q "forked [0-9]* (zorvane-hack)" "$pane_log"
  check "the settings program reads the hack's description" \
    grep -q "reading /usr/share/xscreensaver/config/zorvane-hack.xml" "$pane_log"
  check "... and has nothing against it" bash -c '! grep -i "warning" "$1"' _ "$pane_log"
  pane=$(sed -n 's/.*XSCREENSAVER_WINDOW=\(0x[0-9a-fA-F]*\).*/\1/p' "$pane_log" | tail -n 1)
  pane_child_shown() { pane_child=$(our_child "$pane"); [ -n "$pane_child" ]; }
  wait_for 5 pane_child_shown
  check "its pane runs the hack with the line's options" \
    bash -c '[ -n "$1" ] && tr "\0" " " </proc/$(xdotool getwindowpid "$1")/cmdline | grep -q -- "--fps"' _ "$pane_child"
  pane_pid=$(xdotool getwindowpid "$pane_child" 2>/dev/null)
  sleep 2
  kill "$settings_pid"
  wait "$settings_pid" 2>/dev/null
  settings_pid=
  [ -n "$pane_pid" ] && wait_for 3 bash -c '! kill -0 "$1" 2>/dev/null' _ "$pane_pid"
  check "the preview ran with the pane's defaults: AnimateDeltaAngle=$(setting AnimateDeltaAngle)" \
    test "$(setting AnimateDeltaAngle)" = 0
  check "... so the helix angle stayed still ($(setting DeltaAngle))" test "$(setting DeltaAngle)" = 5.000000
  check "... and the line's options were taken (count $(setting NumParticles))" test "$(setting NumParticles)" = 1500
else
  echo "note: not root, or no mount namespace: the settings program's reading of the description is not tested"
fi
finish

# What the settings pane shows is what runs, under Debian's xscreensaver 6
# run as an unprivileged user, and each run ends the way the daemon expects.
# The settings file says the helix angle animates (AnimateDeltaAngle=1, as
# the dialog left it) with 2000 particles; the first programs line is the
# one the pane writes with the helix angle's Animate unticked, which leaves
# that option out. The daemon runs it: the helix angle stays where it was,
# the count is the pane's default, the camera angle goes on from the file.
# The daemon then switches to another hack, stopping ours with SIGTERM: its
# log says our hack ended by that signal, not "exited abnormally", and the
# settings are stored. The third line has the box ticked: the helix angle
# moves, and the camera angle goes on from the first run's.
source "$ZORVANE_SOURCE_DIR/tests/desktop/manager_lib.sh"

for tool in xscreensaver xscreensaver-command; do
  command -v "$tool" >/dev/null || { fail "$tool is installed (tools/setup.sh installs xscreensaver)"; finish; exit; }
done

# Another hack to switch to, which the daemon's SIGTERM ends.
cat >"$xs/bin/other-hack" <<'HACK'
#!/bin/sh
exec sleep 1000
HACK
chmod 755 "$xs/bin/other-hack"
write_xscreensaver_file "\\
  GL: \"Zorvane unticked\" $xs/bin/zorvane-hack --root --helix-angle-speed 51 \\n\\
  \"Other\" $xs/bin/other-hack \\n\\
  GL: \"Zorvane ticked\" $xs/bin/zorvane-hack --root --animate-helix-angle --helix-angle-speed 51 \\n"
mkdir -p "$(dirname "$user_settings")"
printf '[ZorvaneSaver]\nDeltaAngle=5.000000\nAnimateDeltaAngle=1\nNumParticles=2000\nCameraAngle=0.500000\n' \
  >"$user_settings"
hand_to_user
log="$xs/daemon.log"

daemon_pid=
cleanup() {
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# Has the daemon start hack number $1 of the list while the screen is
# blanked (the first time it blanks it) and waits for its launch, the
# $2-th; sets hack_pid.
select_hack() {
  "${as_user[@]}" xscreensaver-command -select "$1" >/dev/null
  wait_for 10 bash -c '[ "$(grep -c "forked \"[^\"]*\(zorvane-hack\|other-hack\)[^\"]*\" in pid" "$1")" -ge "$2" ]' \
    _ "$log" "$2" || return 1
  hack_pid=$(grep -o 'forked "[^"]*\(zorvane-hack\|other-hack\)[^"]*" in pid [0-9]*' "$log" | sed -n "$2p" |
    awk '{ print $NF }')
}

# True once the daemon's log tells how hack pid $1 ended.
end_logged() { grep -q "child pid $1 .*exited" "$log"; }

"${as_user[@]}" xscreensaver --no-splash --verbose --log "$log" >/dev/null 2>&1 &
daemon_pid=$!
wait_for 10 "${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1

select_hack 1 1 || { fail "the daemon runs the line with the box unticked"; cat "$log"; finish; exit; }
unticked_pid=$hack_pid
pass "the daemon runs the line with the box unticked (pid $unticked_pid)"
check "the pane's default count was written before the saver drew" wait_for 5 bash -c \
  '[ "$(sed -n "s/^NumParticles=//p" "$1" | tr -d "\r")" = 1000 ]' _ "$user_settings"
sleep 2.5
select_hack 2 2 || { fail "the daemon switches to another hack"; finish; exit; }
wait_for 5 bash -c '! kill -0 "$1" 2>/dev/null' _ "$unticked_pid"
check "the switch stops our hack" bash -c '! kill -0 "$1" 2>/dev/null' _ "$unticked_pid"
wait_for 5 end_logged "$unticked_pid"
grep "child pid $unticked_pid " "$log"
check "the daemon logs that our hack ended by its SIGTERM" \
  grep -q "child pid $unticked_pid .*exited normally with SIGTERM" "$log"
check "... and nothing abnormal" bash -c '! grep -E "pid $1 .*(abnormal|crashed|SIGKILL|dumped)" "$2"' _ \
  "$unticked_pid" "$log"
check "the helix angle did not move although the file said it animates ($(setting DeltaAngle))" \
  test "$(setting DeltaAngle)" = 5.000000
check "... the file now says what ran: AnimateDeltaAngle=$(setting AnimateDeltaAngle)" \
  test "$(setting AnimateDeltaAngle)" = 0
check "... DeltaAngleAnimationSpeed=$(setting DeltaAngleAnimationSpeed)" test "$(setting DeltaAngleAnimationSpeed)" = 51
check "the count left out is the pane's default, not the file's 2000 ($(setting NumParticles))" \
  test "$(setting NumParticles)" = 1000
first_camera=$(setting CameraAngle)
check "the camera angle went on from the file's 0.5 and was stored (${first_camera:-none})" \
  greater "${first_camera:-0}" 0.5

select_hack 3 3 || { fail "the daemon runs the line with the box ticked"; finish; exit; }
ticked_pid=$hack_pid
sleep 2.5
select_hack 2 4 || { fail "the daemon switches away again"; finish; exit; }
wait_for 5 end_logged "$ticked_pid"
check "the daemon logs that the second run ended by its SIGTERM" \
  grep -q "child pid $ticked_pid .*exited normally with SIGTERM" "$log"
check "... and nothing abnormal" bash -c '! grep -E "pid $1 .*(abnormal|crashed|SIGKILL|dumped)" "$2"' _ \
  "$ticked_pid" "$log"
check "with the box ticked the helix angle moved ($(setting DeltaAngle))" bash -c '[ "$1" != 5.000000 ]' _ \
  "$(setting DeltaAngle)"
check "... AnimateDeltaAngle=$(setting AnimateDeltaAngle)" test "$(setting AnimateDeltaAngle)" = 1
check "the camera angle went on from the first run's (${first_camera:-none} to $(setting CameraAngle))" \
  greater "$(setting CameraAngle)" "${first_camera:-0}"
finish

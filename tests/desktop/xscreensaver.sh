# The saver under Debian's xscreensaver 6, run as an unprivileged user with
# a temporary HOME whose .xscreensaver names zorvane-hack --root as the only
# hack. Activated, the daemon runs the hack on its own full-screen window:
# our window draws inside it, a pointer jump does not end it, a key does
# (the daemon's SIGTERM), and the settings then hold the camera angle
# reached; a relative pointer movement wakes the next run, which goes on
# from that angle. Then the settings program's preview pane: the hack draws
# inside the pane and ends when the settings program does.
source "$ZORVANE_SOURCE_DIR/tests/desktop/manager_lib.sh"

for tool in xscreensaver xscreensaver-command xscreensaver-settings; do
  command -v "$tool" >/dev/null || { fail "$tool is installed (tools/setup.sh installs xscreensaver)"; finish; exit; }
done

write_xscreensaver_file "$xs/bin/zorvane-hack --root \\n"
hand_to_user
log="$xs/daemon.log"

daemon_pid=
settings_pid=
cleanup() {
  [ -n "$settings_pid" ] && kill "$settings_pid" 2>/dev/null
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# The pid and window of the n-th hack the daemon started ($1), from its log.
hack_launch() { grep -o 'forked "[^"]*zorvane-hack --root" in pid [0-9]* on window 0x[0-9a-fA-F]*' "$log" | sed -n "$1p"; }

# One activation of the daemon: sets hack_pid and hack_window.
activate() {
  "${as_user[@]}" xscreensaver-command -activate >/dev/null
  activated_at=$(date +%s.%N)
  local line
  wait_for 10 bash -c 'grep -c "forked \"[^\"]*zorvane-hack --root\" in pid" "$1" | grep -qx "$2"' _ "$log" "$1" || return 1
  line=$(hack_launch "$1")
  hack_pid=$(awk '{ print $(NF - 3) }' <<<"$line")
  hack_window=$(awk '{ print $NF }' <<<"$line")
}

# Sleeps until $1 seconds have passed since the activation.
sleep_since_activation() { sleep "$(awk -v a="$activated_at" -v n="$(date +%s.%N)" -v d="$1" 'BEGIN { s = a + d - n; print (s > 0 ? s : 0) }')"; }

"${as_user[@]}" xscreensaver --no-splash --verbose --log "$log" >/dev/null 2>&1 &
daemon_pid=$!
wait_for 10 "${as_user[@]}" xscreensaver-command -time >/dev/null 2>&1
check "the daemon runs as an unprivileged user" test "$(stat -c %u "/proc/$daemon_pid")" != 0

activate 1 || { fail "the daemon starts the hack"; cat "$log"; finish; exit; }
echo "hack pid $hack_pid on the daemon's window $hack_window"
for _ in $(seq 50); do child=$(our_child "$hack_window"); [ -n "$child" ] && break; sleep 0.1; done
check "our window is a child of the daemon's window" test -n "$child"
check "the daemon's pid for the hack is the saver's own" test "$(xdotool getwindowpid "$child" 2>/dev/null)" = "$hack_pid"
sleep 1
screenshot "$shots/daemon.png"
read -r lit red blue <<<"$(pixel_counts "$shots/daemon.png")"
echo "screen under the daemon: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "the helix is drawn in the daemon's window, lit" test "$lit" -gt 500
check "... in ChromaDepth colours" test "$red" -gt 50 -a "$blue" -gt 50

sleep_since_activation 2.5
xdotool mousemove 900 500
sleep 1
check "a pointer jump (no relative motion) leaves it running" kill -0 "$hack_pid"
xdotool key a
wait_for 5 bash -c '! kill -0 "$1" 2>/dev/null' _ "$hack_pid"
check "a key ends the hack" bash -c '! kill -0 "$1" 2>/dev/null' _ "$hack_pid"
check "the daemon unblanked" grep -q "unblanking" "$log"
check "the daemon saw no abnormal end of the hack" bash -c '! grep -E "pid $1.*(abnormal|SIGKILL|crashed|dumped)" "$2"' _ "$hack_pid" "$log"
first_angle=$(setting CameraAngle)
check "the settings in the user's HOME hold the camera angle reached (${first_angle:-none})" \
  greater "${first_angle:-0}" 0.01

activate 2 || { fail "the daemon starts the hack again"; finish; exit; }
sleep_since_activation 2.5
xdotool mousemove_relative -- 40 30
wait_for 5 bash -c '! kill -0 "$1" 2>/dev/null' _ "$hack_pid"
check "a relative pointer movement ends the second run" bash -c '! kill -0 "$1" 2>/dev/null' _ "$hack_pid"
second_angle=$(setting CameraAngle)
check "the second run went on from the stored angle (${second_angle:-none})" \
  greater "${second_angle:-0}" "${first_angle:-0}"

# The settings program shows the selected hack in its preview pane.
pane_log="$xs/settings.log"
"${as_user[@]}" xscreensaver-settings --debug >"$pane_log" 2>&1 &
settings_pid=$!
wait_for 15 grep -q "forked [0-9]* (zorvane-hack)" "$pane_log" || { fail "the settings program runs the hack in its pane"; cat "$pane_log"; finish; exit; }
pane_pid=$(sed -n 's/.*forked \([0-9]*\) (zorvane-hack).*/\1/p' "$pane_log" | tail -n 1)
pane=$(sed -n 's/.*XSCREENSAVER_WINDOW=\(0x[0-9a-fA-F]*\).*/\1/p' "$pane_log" | tail -n 1)
echo "preview pane $pane, hack pid $pane_pid"
for _ in $(seq 50); do child=$(our_child "$pane"); [ -n "$child" ] && break; sleep 0.1; done
check "our window is a child of the preview pane" test -n "$child"
pane_size=$(xwininfo -id "$pane" | awk '/Width:|Height:/ { printf "%s ", $2 }')
child_size=$(xwininfo -id "$child" 2>/dev/null | awk '/Width:|Height:/ { printf "%s ", $2 }')
check "it fills the pane ($child_size against $pane_size)" test "$child_size" = "$pane_size"
sleep 1
screenshot "$shots/pane.png" "$pane"
read -r lit red blue <<<"$(pixel_counts "$shots/pane.png")"
echo "preview pane: $lit lit, $red red-dominant, $blue blue-dominant pixels"
check "the helix is drawn in the pane" test "$lit" -gt 100 -a "$red" -gt 10 -a "$blue" -gt 10
before_pane=$(setting CameraAngle)
kill "$settings_pid"
wait "$settings_pid" 2>/dev/null
settings_pid=
wait_for 3 bash -c '! kill -0 "$1" 2>/dev/null' _ "$pane_pid"
check "the pane's hack ends within 3 s of the settings program" bash -c '! kill -0 "$1" 2>/dev/null' _ "$pane_pid"
pane_angle=$(setting CameraAngle)
check "its run was stored too (${pane_angle:-none})" greater "${pane_angle:-0}" "${before_pane:-0}"
finish

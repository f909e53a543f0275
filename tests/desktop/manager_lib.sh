# Steps the tests of the screen-saver managers (xscreensaver, xsecurelock)
# share: a directory of the managers' user with copies of the two
# executables (zorvane-hack runs zorvane from its own directory) and a HOME,
# the user (nobody when the test runs as root, since the managers do not run
# as root, else the test's own), and waiting.
source "$ZORVANE_SOURCE_DIR/tests/desktop/desktop_lib.sh"

chmod 711 "$ZORVANE_SCRATCH"
xs="$ZORVANE_SCRATCH/xs"
mkdir -p "$xs/bin" "$xs/home"
cp "$saver" "$hack" "$xs/bin/"
# Run through exec (setpriv, env), so the pid of a command started in the
# background is the program's own.
as_user=(env -u XDG_CONFIG_HOME HOME="$xs/home")
# Writes the daemon's ~/.xscreensaver: one hack (the first unless selected),
# no fading, locking or splash, half an hour before the daemon blanks or
# cycles by itself, and the list of hacks $1 as it follows "programs:".
write_xscreensaver_file() {
  cat >"$xs/home/.xscreensaver" <<CONF
mode: one
selected: 0
fade: False
unfade: False
lock: False
splash: False
timeout: 0:30:00
cycle: 0:30:00
programs: $1
CONF
}
# Gives the managers' user what the test has made in its directory; call it
# once everything is written there.
hand_to_user() {
  if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$xs"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -u XDG_CONFIG_HOME HOME="$xs/home")
  fi
}
user_settings="$xs/home/.config/zorvane.ini"
settings_file=$user_settings  # what `setting` reads

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local tenths=$(($1 * 10)); shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Our window among the children of window $1, or nothing.
our_child() {
  local child
  for child in $(xwininfo -children -id "$1" 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
    xprop -id "$child" WM_CLASS 2>/dev/null | grep -q '"WindowsScreenSaverClass"' && { echo "$child"; return; }
  done
}

# Counts the white pixels (all three above 240) of a screenshot.
white_pixels() {
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 | awk '$1 > 240 && $2 > 240 && $3 > 240 { n++ } END { print n + 0 }'
}

# The processes below process $1, from /proc.
descendants() {
  local stat pid
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}
    pid=${pid%/stat}
    [ "$(parent_pid "$pid")" = "$1" ] && { echo "$pid"; descendants "$pid"; }
  done
}

# Seconds since the epoch, with a fraction.
now() { date +%s.%N; }

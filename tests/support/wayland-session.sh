# Sourced by run-isolated.sh for --sway N and --weston: starts a headless
# Wayland compositor of the test's own and exports what its clients need.
# Sway refuses to run as root, so the compositor runs as an unprivileged user
# (ZORVANE_WAYLAND_USER, nobody unless set), and so do the test's clients
# (as_wayland_user in the tests' library): HOME and the runtime directory
# are the test's own, handed to that user. The test gets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR, ZORVANE_COMPOSITOR_PID and, for sway, SWAYSOCK; it may
# kill the compositor itself (the lost-compositor test does). The
# compositor's log is $ZORVANE_SCRATCH/compositor.log.
#
# Sway runs on wlroots' headless back end with the pixman renderer and no
# input devices (a test makes its own: wtype's keyboards, virtual_pointer),
# with N outputs of 1280x720 side by side (HEADLESS-1 at 0,0, HEADLESS-2 at
# 1280,0), the desktop one colour (swaybg, DesktopColour below) and no
# Xwayland. It counts as ready when it lists its N outputs and the desktop
# colour is on each of them. Weston runs its headless back end with pixman
# and the desktop shell, one output of 1280x720: it has no seat, so it
# serves the fallback role's drawing and configure only.

wayland_user=${ZORVANE_WAYLAND_USER:-nobody}
export ZORVANE_WAYLAND_UID ZORVANE_WAYLAND_GID
ZORVANE_WAYLAND_UID=$(id -u "$wayland_user")
ZORVANE_WAYLAND_GID=$(id -g "$wayland_user")
compositor_pid=
# The desktop's colour on sway, as grim reads it back (ppm bytes).
export ZORVANE_DESKTOP_COLOUR="40 140 60"

# The prefix that runs a command as the compositor's user, environment
# unchanged; setpriv becomes the command, so a background job's $! is its
# pid.
wayland_user_command=(setpriv --reuid="$ZORVANE_WAYLAND_UID" --regid="$ZORVANE_WAYLAND_GID" --clear-groups --)
as_wayland_user() { "${wayland_user_command[@]}" "$@"; }

# The test's scratch folder becomes passable for the user, HOME and the
# runtime directory (mode 0700) its own.
prepare_wayland_user() {
  chmod 0711 "$scratch"
  chown -R "$ZORVANE_WAYLAND_UID:$ZORVANE_WAYLAND_GID" "$HOME"
  export XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  chown "$ZORVANE_WAYLAND_UID:$ZORVANE_WAYLAND_GID" "$XDG_RUNTIME_DIR"
}

# The first wayland-N socket in the runtime directory, waited for up to 10 s
# while the compositor lives; false when none appears.
await_wayland_socket() {
  local socket
  for _ in $(seq 200); do
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' 2>/dev/null | head -n 1)
    if [ -n "$socket" ]; then
      export WAYLAND_DISPLAY=$socket
      return 0
    fi
    kill -0 "$compositor_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

compositor_failed() {
  echo "run-isolated: $1" >&2
  cat "$scratch/compositor.log" >&2
  exit 1
}

# True when the pixel at x y of the layout has the desktop's colour.
desktop_shows_at() {
  [ "$(as_wayland_user grim -g "$1,$2 1x1" -t ppm - 2>/dev/null | tail -c 3 | od -An -tu1 | xargs)" \
    = "$ZORVANE_DESKTOP_COLOUR" ]
}

start_sway() {
  local outputs=$1 config="$scratch/sway.config" i
  for tool in sway swaymsg swaybg grim; do
    command -v "$tool" >/dev/null || { echo "run-isolated: $tool is not installed (tools/setup.sh installs it)" >&2; exit 1; }
  done
  prepare_wayland_user
  {
    echo "xwayland disable"
    # shellcheck disable=SC2086
    printf 'output * bg #%02x%02x%02x solid_color\n' $ZORVANE_DESKTOP_COLOUR
    for i in $(seq "$outputs"); do
      echo "output HEADLESS-$i mode 1280x720 position $(((i - 1) * 1280)) 0"
    done
  } >"$config"
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=$outputs \
    "${wayland_user_command[@]}" sway -c "$config" >"$scratch/compositor.log" 2>&1 </dev/null &
  compositor_pid=$!
  await_wayland_socket || compositor_failed "sway did not start"
  export SWAYSOCK=
  for _ in $(seq 200); do
    SWAYSOCK=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
    if [ -n "$SWAYSOCK" ] &&
      [ "$(as_wayland_user swaymsg -t get_outputs -r 2>/dev/null | grep -c '"name": "HEADLESS-')" = "$outputs" ]; then
      break
    fi
    SWAYSOCK=
    sleep 0.05
  done
  [ -n "$SWAYSOCK" ] || compositor_failed "sway did not list $outputs outputs"
  for i in $(seq "$outputs"); do
    for _ in $(seq 200); do
      desktop_shows_at $(((i - 1) * 1280 + 640)) 360 && break
      sleep 0.05
    done
    desktop_shows_at $(((i - 1) * 1280 + 640)) 360 || compositor_failed "the desktop colour is not on HEADLESS-$i"
  done
}

start_weston() {
  command -v weston >/dev/null || { echo "run-isolated: weston is not installed (tools/setup.sh installs it)" >&2; exit 1; }
  prepare_wayland_user
  "${wayland_user_command[@]}" weston --backend=headless-backend.so --use-pixman --width=1280 --height=720 \
    --socket=wayland-1 --idle-time=0 --no-config >"$scratch/compositor.log" 2>&1 </dev/null &
  compositor_pid=$!
  await_wayland_socket || compositor_failed "weston did not start"
  for _ in $(seq 200); do
    as_wayland_user weston-info 2>/dev/null | grep -q "interface: 'xdg_wm_base'" && return
    sleep 0.05
  done
  compositor_failed "weston offers no xdg_wm_base"
}

# Ends the compositor (its clients, swaybg among them, lose their
# connection with it and end).
stop_compositor() {
  [ -n "$compositor_pid" ] || return 0
  kill "$compositor_pid" 2>/dev/null
  wait "$compositor_pid" 2>/dev/null
  compositor_pid=
}

start_compositor() {
  case "$1" in
    sway) start_sway "$2" ;;
    weston) start_weston ;;
  esac
  export ZORVANE_COMPOSITOR_PID=$compositor_pid
}

# The test launcher keeps a test off the desktop it was started from: a
# Wayland session's variables would take a full-screen saver onto the
# developer's own screen, so they are gone inside, with or without a server
# of the test's own.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
launcher="$ZORVANE_SOURCE_DIR/tests/support/run-isolated.sh"
seen="$ZORVANE_SCRATCH/seen"

for mode in "" --xvfb; do
  WAYLAND_DISPLAY=wayland-7 XDG_SESSION_TYPE=wayland ZORVANE_BACKEND=wayland ZORVANE_OUTPUT=DP-1 \
    "$launcher" $mode bash -c \
    'echo "${WAYLAND_DISPLAY-unset} ${XDG_SESSION_TYPE-unset} ${ZORVANE_BACKEND-unset} ${ZORVANE_OUTPUT-unset}"' \
    >"$seen" 2>&1
  check "launched ${mode:-with no server}: no session variable inside ($(cat "$seen"))" \
    test "$(cat "$seen")" = "unset unset unset unset"
done
finish

# The full-screen saver on two monitors side by side (Xorg, two Xinerama
# heads of 1920x1080): one window covers both, the figure is drawn on the
# primary monitor, the left one, centred there, and the other stays black.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

check_saver_on_primary_monitor 3840 1080 0 0 1920 1080 1920 0 1920 1080
finish

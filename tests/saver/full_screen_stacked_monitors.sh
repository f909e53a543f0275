# The full-screen saver on two RandR monitors one above the other, the lower
# one primary (as xrandr names them on Xvfb): the figure is drawn on the
# lower monitor, centred there, and the upper one stays black.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"

xrandr --setmonitor TOP 1280/339x720/190+0+0 screen >/dev/null
xrandr --setmonitor '*BOTTOM' 1280/339x720/190+0+720 none
xrandr --listmonitors
check_saver_on_primary_monitor 1280 1440 0 720 1280 720 0 0 1280 720
finish

# The wrong-way include check (tools/check-includes.sh): the checkout passes
# it; each case below is a tree of one source file with one include, which
# passes or fails as the rules say, and a failure names the file, the line
# and the include.
source "$ZORVANE_SOURCE_DIR/tests/support/e2e_lib.sh"
checker="$ZORVANE_SOURCE_DIR/tools/check-includes.sh"
err="$ZORVANE_SCRATCH/check.err"

check "the checkout has no wrong-way include" "$checker" "$ZORVANE_SOURCE_DIR"

# expected result | file | its include
cases=(
  'pass|host/a.cpp|#include "platform/win32/win32.h"'
  'pass|framework/a.h|#include "platform/mfc/class_library.h"'
  'pass|scene/a.cpp|#include "platform/bitmap/bmp_decoder.h"'
  'pass|scene/a.cpp|#include <GL/glu.h>'
  'pass|resources/a.cpp|#include "platform/module_resources/resource_table.h"'
  'pass|framework/screen_saver_wnd.cpp|#include "host/close_rules.h"'
  'pass|host/a.cpp|#include "framework/saver_wnd_bridge.h"'
  'pass|platform/x11/a.cpp|#include <X11/Xlib.h>'
  'pass|platform/dialogs/a.cpp|#include "platform/x11/x11_connection.h"'
  'pass|platform/module_resources/a.cpp|#include <FL/Fl_PNG_Image.H>'
  'fail|host/a.cpp|#include "platform/x11/x11_connection.h"'
  'fail|host/a.cpp|  #  include "platform/posix/termination_signals.h"'
  'fail|settings/a.cpp|#include "platform/dialogs/dialog_registry.h"'
  'fail|host/a.cpp|#include "platform/module_resources/resource_table.h"'
  'fail|framework/a.h|#include <X11/Xlib.h>'
  'fail|scene/a.cpp|#include <GL/glx.h>'
  'fail|settings/a.cpp|#include <FL/Fl.H>'
  'fail|scene/a.cpp|#include "settings/settings_file.h"'
  'fail|framework/a.cpp|#include "host/close_rules.h"'
  'fail|framework/screen_saver_wnd.cpp|#include "host/run_saver.h"'
  'fail|platform/x11/a.cpp|#include "host/close_rules.h"'
  'fail|platform/dialogs/a.h|#include "scene/saver_settings.h"'
  'fail|platform/win32/a.cpp|#include "resources/a.h"'
  'fail|platform/x11/a.cpp|#include "platform/dialogs/dialog_registry.h"'
  'fail|platform/profile/a.cpp|#include <X11/Xlib.h>'
  'fail|platform/posix/a.cpp|#include <FL/Fl.H>'
  'fail|platform/mfc/a.h|#include "platform/dialogs/file_chooser_filter.h"'
  'pass|platform/win32/win32.h|#include <windows.h>'
  'pass|platform/windows/a.cpp|#include <shlobj.h>'
  'pass|platform/windows/a.cpp|#include "platform/win32/long_frame_close.h"'
  'fail|host/a.cpp|#include <windows.h>'
  'fail|platform/bitmap/a.cpp|#include <Windows.h>'
  'fail|scene/a.cpp|#include <commctrl.h>'
  'fail|platform/win32/a.cpp|#include <winuser.h>'
  'fail|platform/windows/a.cpp|#include "platform/x11/windows.h"'
  'fail|platform/windows/a.cpp|#include <X11/Xlib.h>'
  'pass|hack/a.cpp|#include <X11/Xlib.h>'
  'pass|hack/a.cpp|#include "settings/setting_values.h"'
  'pass|hack/a.cpp|#include "settings/hand_over_words.h"'
  'pass|hack/a.cpp|#include "platform/module_resources/icon_pixels.h"'
  'pass|hack/a.cpp|#include "resources/resource_ids.h"'
  'fail|hack/a.cpp|#include "resources/a.h"'
  'fail|hack/a.cpp|#include "settings/settings_file.h"'
  'fail|hack/a.cpp|#include "platform/x11/x11_connection.h"'
  'fail|hack/a.cpp|#include "host/preview_words.h"'
  'fail|platform/x11/a.cpp|#include "hack/hack_arguments.h"'
  'fail|platform/x11/a.cpp|#include "settings/setting_values.h"'
  'fail|settings/setting_values.cpp|#include "settings/settings_file.h"'
  'fail|settings/hand_over_words.cpp|#include "scene/saver_settings.h"'
  'pass|settings/setting_values.cpp|#include "scene/angle_units.h"'
  'pass|platform/window_system/a.cpp|#include "platform/win32/win32.h"'
  'pass|platform/window_system/a.cpp|#include "platform/posix/thread_cpus.h"'
  'pass|platform/window_system/a.cpp|#include "platform/window_system/back_end.h"'
  'pass|platform/x11/a.cpp|#include "platform/window_system/timers.h"'
  'fail|platform/window_system/a.cpp|#include <X11/Xlib.h>'
  'fail|platform/window_system/a.cpp|#include <GL/glx.h>'
  'fail|platform/window_system/a.cpp|#include <EGL/egl.h>'
  'fail|platform/window_system/a.cpp|#include <wayland-client.h>'
  'fail|platform/window_system/a.h|#include <xcb/xcb.h>'
  'fail|platform/window_system/a.cpp|#include <FL/Fl.H>'
  'fail|platform/window_system/a.cpp|#include <windows.h>'
  'fail|platform/window_system/a.cpp|#include "platform/x11/window_table.h"'
  'fail|platform/window_system/a.cpp|#include "platform/dialogs/dialog_registry.h"'
)
n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r expected file include <<<"$entry"
  n=$((n + 1))
  tree="$ZORVANE_SCRATCH/tree$n"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// a fixture\n%s\n' "$include" >"$tree/$file"
  status=0
  "$checker" "$tree" 2>"$err" || status=$?
  name=$(sed -E 's/^[ \t]*#[ \t]*include[ \t]*//' <<<"$include")
  if [ "$expected" = pass ]; then
    check "$file with $include passes" test "$status" = 0 -a ! -s "$err"
  else
    check "$file with $include fails" test "$status" = 1
    check "the failure names $file:2 and $name" grep -qF "$file:2 includes $name:" "$err"
  fi
done
finish

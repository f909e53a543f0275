#!/usr/bin/env bash
# Fails on an include that runs the wrong way across the seam between the
# program and the layer below it (platform/README.md, "Which way includes
# run"), naming each offending include. Usage: check-includes.sh [TREE]
# (the checkout it lies in by default).
#
# - Above the layer (scene/, settings/, framework/, host/, resources/):
#   no X11, GLX or FLTK header; of platform/ only its public face, win32/,
#   mfc/ and bitmap/, and for resources/ the resource table it fills
#   (platform/module_resources/resource_table.h).
# - In platform/: nothing of the folders above it.
# - Across the layer's own seams: x11/ reaches dialogs/ only through the
#   DialogWindowOps seam, the folders that are not X (win32/, posix/,
#   bitmap/, profile/, mfc/) include no X11, GLX or FLTK header, and mfc/
#   builds on the interface of win32/ alone.
# - The Wayland back end (wayland/) includes Wayland, EGL, xkbcommon and GL
#   headers, never X11, GLX or FLTK ones, and of the layer only itself, the
#   core, win32/, posix/ and module_resources/.
# - The window system's core (window_system/) includes no window-system
#   header (X11, GLX, EGL, Wayland, FLTK; Windows' own are checked below),
#   and of platform/ only win32/, posix/ and itself: it reaches the back end
#   through the functions it declares, never a back end's headers.
# - Windows' own headers (<windows.h> and the rest of the platform's) are
#   included by the interface, platform/win32/win32.h, and by our own names'
#   Windows side, platform/windows/, alone; windows/ builds on win32/ alone.
# - Above the layer: scene/ includes nothing of the subsystems above it, and
#   the framework's one include from the host is its close rules
#   (framework/screen_saver_wnd.cpp, "host/close_rules.h").
# - hack/, zorvane-hack, is a program of its own on Xlib: it may include X11
#   headers because it makes a top-level window of its own for the saver's
#   preview; of platform/ it includes win32/ and the icon's pixels
#   (module_resources/icon_pixels.h), the resources' numbers
#   (resources/resource_ids.h), of the settings the values each setting
#   takes and the hand-over words (settings/setting_values.h,
#   settings/hand_over_words.h), which include their own headers, the
#   interface of win32/ and the scene's angle units alone, so the hack
#   includes nothing else of the program.
set -eu
tree=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$tree"

failures=0
fail() {
  echo "check-includes: $1:$2 includes $3: $4" >&2
  failures=$((failures + 1))
}

# Every #include of the C++ sources of a folder, as "file<TAB>line<TAB>name"
# where name keeps its <> or "".
includes_of() {
  local folder=$1
  [ -d "$folder" ] || return 0
  find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 -r awk '
      match($0, /^[ \t]*#[ \t]*include[ \t]*[<"][^>"]+[>"]/) {
        name = substr($0, RSTART, RLENGTH)
        sub(/^[ \t]*#[ \t]*include[ \t]*/, "", name)
        print FILENAME "\t" FNR "\t" name
      }'
}

is_window_system_header() {
  case "$1" in
    "<X11/"* | "<GL/glx"* | "<FL/"*) return 0 ;;
    *) return 1 ;;
  esac
}

# Any window system's headers, which the core includes none of.
is_any_window_system_header() {
  case "$1" in
    "<X11/"* | "<GL/glx"* | "<EGL/"* | "<wayland-"* | "<xcb/"* | "<FL/"*) return 0 ;;
    *) return 1 ;;
  esac
}

is_windows_header() {
  local lower
  lower=$(printf '%s' "$1" | tr '[:upper:]' '[:lower:]')
  case "$lower" in
    "<windows.h>" | "<windef.h>" | "<winbase.h>" | "<winuser.h>" | "<wingdi.h>" | "<winreg.h>" | "<commctrl.h>" | \
      "<commdlg.h>" | "<imm.h>" | "<shlobj.h>" | "<shellapi.h>") return 0 ;;
    *) return 1 ;;
  esac
}

# Windows' own headers, wherever they are.
for folder in scene settings framework host resources hack platform; do
  while IFS=$'\t' read -r file line name; do
    is_windows_header "$name" || continue
    case "$file" in
      platform/win32/win32.h | platform/windows/*) ;;
      *) fail "$file" "$line" "$name" "Windows' own headers are included by platform/win32/win32.h and platform/windows/ alone" ;;
    esac
  done < <(includes_of "$folder")
done

# Above the layer.
for folder in scene settings framework host resources; do
  while IFS=$'\t' read -r file line name; do
    if is_window_system_header "$name"; then
      fail "$file" "$line" "$name" "only platform/ includes X11, GLX or FLTK headers"
      continue
    fi
    case "$name" in
      '"platform/win32/'* | '"platform/mfc/'* | '"platform/bitmap/'*) ;;
      '"platform/module_resources/resource_table.h"')
        [ "$folder" = resources ] ||
          fail "$file" "$line" "$name" "only resources/ fills the resource table"
        ;;
      '"platform/'*)
        fail "$file" "$line" "$name" "above platform/, only its win32/, mfc/ and bitmap/ may be included"
        ;;
      '"settings/'* | '"framework/'* | '"host/'*)
        if [ "$folder" = scene ]; then
          fail "$file" "$line" "$name" "the scene builds on nothing above it"
        elif [ "$folder" = framework ] && [[ $name == '"host/'* ]] &&
          ! { [ "$file" = framework/screen_saver_wnd.cpp ] && [ "$name" = '"host/close_rules.h"' ]; }; then
          fail "$file" "$line" "$name" "the framework's one include from the host is the close rules, in screen_saver_wnd.cpp"
        fi
        ;;
    esac
  done < <(includes_of "$folder")
done

# The hack.
while IFS=$'\t' read -r file line name; do
  case "$name" in
    '<'* | '"hack/'* | '"platform/win32/'* | '"platform/module_resources/icon_pixels.h"' | '"resources/resource_ids.h"') ;;
    '"settings/setting_values.h"' | '"settings/hand_over_words.h"') ;;
    *) fail "$file" "$line" "$name" "hack/ includes of the program only the settings' values, the hand-over words and the resource numbers" ;;
  esac
done < <(includes_of hack)

# The layer.
while IFS=$'\t' read -r file line name; do
  part=${file#platform/}
  part=${part%%/*}
  case "$name" in
    '"scene/'* | '"settings/'* | '"framework/'* | '"host/'* | '"resources/'* | '"hack/'*)
      fail "$file" "$line" "$name" "platform/ includes nothing of the folders above it"
      continue
      ;;
  esac
  case "$part" in
    x11)
      [[ $name == '"platform/dialogs/'* ]] &&
        fail "$file" "$line" "$name" "x11/ reaches the dialogs through the DialogWindowOps seam (win32/window_router.h)"
      ;;
    wayland)
      case "$name" in
        '<X11/'* | '<GL/glx'* | '<xcb/'* | '<FL/'*)
          fail "$file" "$line" "$name" "wayland/ speaks Wayland and EGL: no X11, GLX or FLTK headers"
          ;;
        '"platform/wayland/'* | '"platform/window_system/'* | '"platform/win32/'* | '"platform/posix/'* | \
          '"platform/module_resources/'*) ;;
        '"platform/'*) fail "$file" "$line" "$name" "wayland/ builds on the core, win32/, posix/ and module_resources/ alone" ;;
      esac
      ;;
    window_system)
      is_any_window_system_header "$name" &&
        fail "$file" "$line" "$name" "the window system's core includes no window-system header"
      case "$name" in
        '"platform/win32/'* | '"platform/posix/'* | '"platform/window_system/'*) ;;
        '"platform/'*) fail "$file" "$line" "$name" "the core builds on win32/ and posix/ alone and reaches the back end through its own declarations" ;;
      esac
      ;;
    win32 | posix | bitmap | profile | mfc | windows)
      is_window_system_header "$name" &&
        fail "$file" "$line" "$name" "$part/ is not X: no X11, GLX or FLTK headers"
      if [ "$part" = mfc ] || [ "$part" = windows ]; then
        case "$name" in
          '"platform/win32/'* | "\"platform/$part/"*) ;;
          '"platform/'*) fail "$file" "$line" "$name" "$part/ builds on the interface of win32/ alone" ;;
        esac
      fi
      ;;
  esac
done < <(includes_of platform)

# The values each setting takes and the hand-over words, which the hack links.
while IFS=$'\t' read -r file line name; do
  case "$file" in settings/setting_values.* | settings/hand_over_words.*) ;; *) continue ;; esac
  case "$name" in
    '"settings/setting_values.h"' | '"settings/hand_over_words.h"' | '"platform/win32/'* | '"scene/angle_units.h"' | '<'*) ;;
    *) fail "$file" "$line" "$name" "settings/setting_values and hand_over_words include their own headers, win32/ and the angle units alone: the hack links them" ;;
  esac
done < <(includes_of settings)

if [ "$failures" -gt 0 ]; then
  echo "check-includes: $failures wrong-way includes (the rules: platform/README.md)" >&2
  exit 1
fi

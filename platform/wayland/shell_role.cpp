/*
 * Picks the layer shell or xdg-shell for covering outputs; without a WmBase the variable cannot
 * refuse the layer shell.
 */
#include "platform/wayland/shell_role.h"

#include <cstdlib>
#include <string_view>

bool CoversWithLayerShell(const WaylandGlobals& globals) {
  if (globals.LayerShell == nullptr) return false;
  const char* asked = std::getenv("ZORVANE_WAYLAND_SHELL");
  return globals.WmBase == nullptr || asked == nullptr || std::string_view(asked) != "xdg";
}

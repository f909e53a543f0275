#include "platform/x11/window_icon.h"

#include "platform/module_resources/icon_pixels.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <vector>

void SetX11WindowIcon(Window window, LPCSTR iconResource) {
  Display* display = X11Display();
  if (display == nullptr || iconResource == nullptr) return;
  // Format-32 properties travel as longs in Xlib, whatever their width.
  std::vector<unsigned long> property;
  std::vector<std::uint32_t> argb;
  for (int side : {32, 64}) {
    if (!LoadIconArgb(iconResource, side, argb)) continue;
    property.push_back(static_cast<unsigned long>(side));
    property.push_back(static_cast<unsigned long>(side));
    property.insert(property.end(), argb.begin(), argb.end());
  }
  if (property.empty()) return;
  const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
}

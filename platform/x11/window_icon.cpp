// The program's icon on its windows: the icon resource's pictures as the
// _NET_WM_ICON property.
#include "platform/x11/window_icon.h"

#include "platform/module_resources/icon_pixels.h"
#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>

#include <vector>

// Puts the icon resource's pictures on a window as one property, and does nothing without a
// display, a resource or pictures.
void SetX11WindowIcon(Window window, LPCSTR iconResource) {
  Display* display = X11Display();
  if (display == nullptr || iconResource == nullptr) return;
  const std::vector<unsigned long> property = LoadWindowIconProperty(iconResource);
  if (property.empty()) return;
  const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
  // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, and counts
  // elements, not bytes.
  XChangeProperty(display, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
}

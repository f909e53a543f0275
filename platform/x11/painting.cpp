// The X side of painting: the solid fill with core X drawing, in the pixel
// of a colour on the surface's visual, and the size of the screen.
#include "platform/x11/painting.h"

#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

namespace {

// Scales an 8-bit channel into the bits of a visual's mask.
unsigned long ScaleChannel(unsigned value, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctzl(mask);
  unsigned long largest = mask >> shift;
  return ((value * largest + 127) / 255) << shift;
}

// The pixel value of a colour on the surface's visual.
unsigned long PixelOfColour(const NativeSurface& surface, COLORREF colour) {
  Visual* visual = surface.TargetVisual;
  if (visual == nullptr || (visual->c_class != TrueColor && visual->c_class != DirectColor)) {
    Display* display = X11Display();
    return colour == 0 ? BlackPixel(display, X11Screen()) : WhitePixel(display, X11Screen());
  }
  return ScaleChannel(colour & 0xFF, visual->red_mask) | ScaleChannel((colour >> 8) & 0xFF, visual->green_mask) |
         ScaleChannel((colour >> 16) & 0xFF, visual->blue_mask);
}

}  // namespace

RECT ScreenRectangle() {
  Window root = None;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(X11Display(), X11Root(), &root, &x, &y, &width, &height, &border, &depth);
  return RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
}

// The GC is made on the first fill, an empty one included.
void FillNativeRect(NativeSurface& surface, const RECT& rect, COLORREF colour) {
  Display* display = X11Display();
  if (surface.Gc == nullptr) surface.Gc = XCreateGC(display, surface.Target, 0, nullptr);
  LONG width = rect.right - rect.left;
  LONG height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return;
  XSetForeground(display, surface.Gc, PixelOfColour(surface, colour));
  XFillRectangle(display, surface.Target, surface.Gc, rect.left, rect.top, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
}

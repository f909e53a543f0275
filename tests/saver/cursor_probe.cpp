// Prints "hidden" when the pointer's current cursor image is fully
// transparent, else "visible" with its size: what a user sees of the cursor.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("cursor_probe: no display\n", stderr);
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::fputs("cursor_probe: no cursor image\n", stderr);
    return 2;
  }
  bool anyOpaque = false;
  for (int i = 0; i < image->width * image->height; ++i) {
    if ((image->pixels[i] >> 24) != 0) anyOpaque = true;
  }
  if (anyOpaque) {
    std::printf("visible %dx%d\n", image->width, image->height);
  } else {
    std::printf("hidden\n");
  }
  XFree(image);
  XCloseDisplay(display);
  return 0;
}

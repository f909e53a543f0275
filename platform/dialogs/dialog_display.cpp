// Opening FLTK on the X display, quietly; the screen's resolution; the
// dialog font's measurements; the owner hint.
#include "platform/dialogs/dialog_display.h"

#include "platform/dialogs/dialog_registry.h"
#include "platform/dialogs/fltk_preferences.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xresource.h>

namespace {

// FLTK reports X errors and warnings on stderr; the dialogs fail silently.
void IgnoreFltkMessage(const char*, ...) {}

}  // namespace

bool OpenDialogDisplay() {
  if (fl_display != nullptr) return true;
  // NOTE: FLTK's own opening exits the process when there is no display; it
  // is handed the back end's connection instead, which fails quietly.
  Display* display = X11Display();
  if (display == nullptr) return false;
  Fl::warning = IgnoreFltkMessage;
  Fl::error = IgnoreFltkMessage;
  KeepFltkPreferencesOutOfFiles();
  fl_open_display(display);
  return true;
}

int DialogDotsPerInch() {
  const char* resources = XResourceManagerString(fl_display);
  if (resources == nullptr) return BaseDotsPerInch;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return BaseDotsPerInch;
  char* type = nullptr;
  XrmValue value{};
  int dpi = BaseDotsPerInch;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    dpi = DotsPerInchFromResource(value.addr);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

DialogFont MeasureDialogFont(int points) {
  DialogFont font{};
  font.PixelSize = FontPixelSize(points, DialogDotsPerInch());
  if (font.PixelSize < 1) font.PixelSize = 1;
  fl_font(FL_HELVETICA, font.PixelSize);
  int alphabet = static_cast<int>(fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 0.5);
  font.Base.X = AverageCharWidth(alphabet);
  font.Base.Y = fl_height();
  if (font.Base.X < 1.0) font.Base.X = 1.0;
  if (font.Base.Y < 1) font.Base.Y = 1;
  return font;
}

void MarkTransientFor(Window window, HWND owner) {
  if (owner == nullptr) return;
  X11TrapErrors();
  XSetTransientForHint(fl_display, window, XWindowOfHandle(ContainingWindow(owner)));
  X11ReleaseErrors();
}

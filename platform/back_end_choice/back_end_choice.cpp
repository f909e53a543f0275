// Which back end a run speaks to its display with. This is the one place a
// back end is chosen, and the place a new one is added (platform/README.md,
// "Adding a back end"); there is only X11 so far.
#include "platform/window_system/back_end.h"
#include "platform/x11/x11_back_end.h"

const BackEnd& ActiveBackEnd() {
  static const BackEnd& chosen = X11BackEnd();
  return chosen;
}

// The pointer positions the Wayland back end reports as the screen's. A
// client learns the pointer only over its own surfaces, in each surface's
// coordinates, so the reported position starts where it stood before the
// pointer entered and moves by what the pointer moved since it entered:
// the close rule's |dx| + |dy| from the position at enter then sees what it
// sees on X11. Pure, so that it is tested without a compositor.
#pragma once

#include "platform/win32/win32.h"

struct PointerReport {
  POINT Reported{0, 0};  // the position given as the screen's
  POINT Origin{0, 0};    // what was reported when the pointer last entered
  int EnterX = 0;        // the pixel it entered at, in that surface
  int EnterY = 0;
};

// The pointer entered a surface at x, y (surface coordinates): the reported
// position stays where it was.
void PointerEntered(PointerReport& report, double x, double y);
// The pointer moved to x, y in the surface it entered last; the position
// reported from now on.
POINT PointerMoved(PointerReport& report, double x, double y);

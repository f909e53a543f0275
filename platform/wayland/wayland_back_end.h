// The Wayland/EGL back end's table of operations, and how its state behind
// the core's opaque records is freed.
#pragma once

#include "platform/window_system/back_end.h"

const BackEnd& WaylandBackEnd();
void FreeWaylandNativeWindow(NativeWindow* native);
void FreeWaylandGlContext(NativeGlContext* context);

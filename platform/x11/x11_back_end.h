// The X11/GLX back end's table of operations, and how its state behind the
// core's opaque records is freed.
#pragma once

#include "platform/window_system/back_end.h"

const BackEnd& X11BackEnd();
void FreeX11NativeWindow(NativeWindow* native);
// A context is never destroyed while the program runs; only its record
// goes at exit.
void FreeX11GlContext(NativeGlContext* native);

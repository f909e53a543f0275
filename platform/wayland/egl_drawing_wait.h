// Waiting, before a swap, for the rasteriser to finish what the current
// EGL context was given, while looking at the watch's abandon mark: a
// software rasteriser queues nearly the whole of a frame of millions of
// particles, and the swap would wait seconds for it without looking up
// (x11/drawing_wait.h does the same through GLX).
#pragma once

#include <EGL/egl.h>

// Waits in short slices until the current context's drawing is done. False
// when the frame was abandoned first: its drawing goes on unseen, and
// nothing waits for it. True at once where the display offers no fences
// (the swap then waits as it always did).
bool WaitForEglDrawingUnlessAbandoned(EGLDisplay display);

// WGL's rendering contexts: the records of the contexts made, the one
// current, and the checks of the device contexts they are made and made
// current on. Pixel formats are the back end's GL configurations, numbered
// from 1; what a context and a swap are on the display is the back end's
// (back_end.h).
#pragma once

struct DeviceContext;

// The back end's state of one rendering context: a type the back end
// defines, freed through the table (FreeGlContext).
struct NativeGlContext;
struct NativeGlContextDeleter {
  void operator()(NativeGlContext* native) const;
};

// Called when a window's device context goes away: a rendering context
// current on it is released.
void ForgetDcForGl(DeviceContext* dc);

// Reads the refresh period of every window that draws with GL again (the
// display's monitors or modes changed).
void RereadSwapPeriods();

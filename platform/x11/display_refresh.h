// The refresh rate of the monitor a window is on, from RandR's current mode,
// as the period that paced buffer swaps keep to.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

struct NativeSurface;

// The period assumed where the server reports no rate (Xvfb reports 0):
// 60 Hz.
constexpr std::int64_t DefaultRefreshPeriodNs = 16666667;

// The refresh rate of a mode (RandR's XRRModeInfo fields and flags) in hertz;
// 0 when the mode gives none.
double ModeRefreshRateHz(unsigned long dotClock, unsigned hTotal, unsigned vTotal, unsigned long modeFlags);

// The refresh period, in nanoseconds, of the monitor that holds the
// window's centre, or else of the one the window overlaps most;
// DefaultRefreshPeriodNs when the server has no RandR 1.3, the window is
// on no lit monitor, or the mode gives no plausible rate.
std::int64_t RefreshPeriodNsOfWindow(Window window);

// The table's RefreshPeriodNs: that of the surface's window, and from then
// on the display's changes are watched.
std::int64_t RefreshPeriodNsOfSurface(const NativeSurface& surface);

// Asks the server to tell of changes to its monitors and modes (once per
// connection); each such event then answers true in TakeDisplayChangeEvent.
void WatchDisplayChanges();

// Takes an event of the server's: true when it tells of a change to the
// monitors or their modes, and a change of the screen's size or rotation
// is then given to Xlib, whose idea of the screen follows it.
bool TakeDisplayChangeEvent(XEvent& event);

// The reading half of the watch over long frames on Wayland: the table's
// StartInputWatch, StopInputWatch and TakeWatchedWindowOffScreen
// (window_system/back_end.h says what each must do), and the guard that
// keeps the swap from showing a frame on a surface the watch took off.
#pragma once

#include "platform/wayland/native_window.h"
#include "platform/window_system/input_watch.h"

bool StartWaylandInputWatch(HWND window, const InputWatchSink& sink);
void StopWaylandInputWatch();
void TakeWaylandWindowOffScreen();
// On the window's thread, when an output came or went: the watch takes the
// window's surfaces as they are now.
void WatchedSurfacesChanged(const WaylandWindow& native);

// Held by the window's thread around a swap of `window`'s surface or an
// answer to its configure, and by whoever takes the window's surfaces off
// the outputs (the watch, or the window's hiding) while it does. Once they
// are off, neither a swap nor an answer may follow: a buffer committed to a
// surface taken off, without a fresh configure, ends the client with a
// protocol error, and so does an answer to a configure that the compositor
// sent before the surface went (it forgets those).
class PresentingLock {
 public:
  explicit PresentingLock(HWND window);
  ~PresentingLock();
  PresentingLock(const PresentingLock&) = delete;
  PresentingLock& operator=(const PresentingLock&) = delete;
  // Whether the window's surfaces have been taken off the outputs.
  bool TakenOff() const;
  // They are being taken off: nothing is shown or answered on them again.
  void MarkTakenOff();

 private:
  HWND m_Window;
};

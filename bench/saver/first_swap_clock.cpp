// A library that wayland_cost.sh preloads into the saver: it appends the
// wall clock (CLOCK_REALTIME, milliseconds) at which the process's first
// buffer swap returned, eglSwapBuffers on Wayland or glXSwapBuffers on X11,
// to the file ZORVANE_BENCH_SWAP_CLOCK names. Set beside the start's time,
// it is the saver's own share of the time to its first frame, without the
// display server's way to the screen and the screenshots that look for it.
// The two functions are declared by their calling convention alone (every
// handle a pointer or an integer), so that no window-system header is
// needed; each passes the call on to the library the saver links.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct SwapClockState {
  bool Noted = false;
};

SwapClockState g_SwapClock;

void NoteFirstSwap() {
  if (g_SwapClock.Noted) return;
  g_SwapClock.Noted = true;
  const char* path = std::getenv("ZORVANE_BENCH_SWAP_CLOCK");
  if (path == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%.3f\n", static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6);
    std::fclose(file);
  }
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" unsigned eglSwapBuffers(void* display, void* surface) {
  using Function = unsigned (*)(void*, void*);
  static const Function next = Next<Function>("eglSwapBuffers");
  const unsigned swapped = next(display, surface);
  NoteFirstSwap();
  return swapped;
}

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
  using Function = void (*)(void*, unsigned long);
  static const Function next = Next<Function>("glXSwapBuffers");
  next(display, drawable);
  NoteFirstSwap();
}

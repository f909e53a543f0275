// The one allocator of window handles, and the conversions between a
// handle and the display's number for a window, which the back end keeps.
#include "platform/window_system/window_handles.h"

#include "platform/window_system/back_end.h"

#include <cstdint>

namespace {

struct HandleCounter {
  std::uintptr_t Next = 0x10000;
};

// Constant-initialised: handles may be asked for during static
// initialisation (a test's handle of a given window number).
constinit HandleCounter g_Handles;

}  // namespace

HWND NewWindowHandle() { return reinterpret_cast<HWND>(g_Handles.Next++); }

HWND HwndFromId(std::uint32_t nativeId) { return ActiveBackEnd().HandleOfNativeWindow(nativeId); }

std::uint32_t IdFromHwnd(HWND window) { return ActiveBackEnd().NativeIdOfWindow(window); }

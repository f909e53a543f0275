// The mouse's messages as every back end reports them: the message and the
// key-state flag of a button's press or release, and the point that a
// message carries in its lParam.
#pragma once

#include "platform/win32/win32.h"

enum class MouseButton { Left, Middle, Right };

struct ButtonMessage {
  UINT Message;  // WM_LBUTTONDOWN ... WM_RBUTTONUP
  WPARAM Flag;   // MK_LBUTTON, MK_MBUTTON or MK_RBUTTON
};

constexpr ButtonMessage MessageOfButton(MouseButton button, bool press) {
  switch (button) {
    case MouseButton::Left:
      return {static_cast<UINT>(press ? WM_LBUTTONDOWN : WM_LBUTTONUP), MK_LBUTTON};
    case MouseButton::Middle:
      return {static_cast<UINT>(press ? WM_MBUTTONDOWN : WM_MBUTTONUP), MK_MBUTTON};
    case MouseButton::Right:
      break;
  }
  return {static_cast<UINT>(press ? WM_RBUTTONDOWN : WM_RBUTTONUP), MK_RBUTTON};
}

// x in the low word and y in the high one, each as a signed 16-bit number.
inline LPARAM PointParam(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

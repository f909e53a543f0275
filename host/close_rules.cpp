// The close rules of the full-screen saver and the saver window's default
// procedure (close_rules.h).
#include "host/close_rules.h"

#include "host/password_check.h"
#include "host/saver_host_state.h"

#include <cstdlib>

namespace {

// Asks the window to close; both parameters 0.
void PostClose(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

// |dx| + |dy| of the cursor from the reference point, as an unsigned 32-bit
// number.
DWORD CursorDistance(const POINT& from, const POINT& to) {
  const DWORD dx = static_cast<DWORD>(to.x) - static_cast<DWORD>(from.x);
  const DWORD dy = static_cast<DWORD>(to.y) - static_cast<DWORD>(from.y);
  // NOTE: the absolute values are taken in unsigned arithmetic, so even the
  // widest difference of two 32-bit coordinates has a defined result.
  const DWORD absDx = (dx & 0x80000000u) != 0 ? 0u - dx : dx;
  const DWORD absDy = (dy & 0x80000000u) != 0 ? 0u - dy : dy;
  return absDx + absDy;
}

// Whether a WM_CLOSE now destroys the window without a password prompt:
// SaverDefaultProc's path for it, through VerifySaverPassword.
bool CloseGoesAheadAtOnce() {
  const SaverHostStateRecord& host = SaverHostState;
  if (host.IsPreview || host.IsClosing || !host.IsWin95Family) return true;
  return !host.IsVerifying && host.VerifyPasswordProc == nullptr;
}

// The input, activation and power rules of the running full-screen saver,
// with what they do. Returns true when the message is answered here and goes
// no further.
bool ApplyCloseRules(HWND window, UINT message, WPARAM wParam, LRESULT* result) {
  switch (message) {
    case WM_SHOWWINDOW:
      if (wParam != 0) SetCursor(nullptr);
      return false;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      *result = TRUE;
      return true;
    default:
      break;
  }
  // The message's own coordinates are not looked at: a movement is measured
  // where the cursor is now.
  POINT cursor{};
  if (message == WM_MOUSEMOVE) GetCursorPos(&cursor);
  if (InputClosesSaver(message, wParam, cursor)) {
    PostClose(window);
    // Small movements leave the reference where it was, so they add up.
    if (message == WM_MOUSEMOVE) SaverHostState.ReferenceCursor = cursor;
  }
  return false;
}

}  // namespace

bool InputClosesSaver(UINT message, WPARAM wParam, POINT cursor) {
  const SaverHostStateRecord& host = SaverHostState;
  if (host.IsPreview || host.IsClosing || host.IsVerifying) return false;
  switch (message) {
    case WM_ACTIVATEAPP:
      return wParam == 0;
    case WM_POWER:
      return wParam == PWR_CRITICALRESUME;
    case WM_POWERBROADCAST:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return true;
    case WM_MOUSEMOVE:
      return CursorDistance(host.ReferenceCursor, cursor) > MouseMoveThreshold;
    default:
      return false;
  }
}

BOOL SaverClosesAtOnce(HWND, UINT message, WPARAM wParam, POINT cursor) {
  const bool closes = message == WM_CLOSE || InputClosesSaver(message, wParam, cursor);
  return closes && CloseGoesAheadAtOnce() ? TRUE : FALSE;
}

// The close rules apply to the full-screen saver until a close is accepted;
// the auto-play query is answered in either mode; everything ends in the
// platform's default processing.
LRESULT SaverDefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SaverHostStateRecord& host = SaverHostState;
  if (!host.IsPreview && !host.IsClosing) {
    if (message == WM_CLOSE && host.IsWin95Family) {
      if (!VerifySaverPassword(window)) {
        GetCursorPos(&host.ReferenceCursor);
        return 0;
      }
    } else if (message == VerifyPasswordMessage && host.IsWin95Family) {
      return host.VerifyPasswordProc != nullptr ? host.VerifyPasswordProc(window) : 1;
    } else if (!host.IsVerifying) {
      LRESULT answer = 0;
      if (ApplyCloseRules(window, message, wParam, &answer)) return answer;
    }
  }
  if (host.AutoPlayMessage != 0 && message == host.AutoPlayMessage) {
    PostClose(window);
    return host.VerifyPasswordProc != nullptr ? 1 : 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The saver window class's window procedure (saver_window_proc.h).
#include "host/saver_window_proc.h"

#include "framework/saver_wnd_bridge.h"
#include "host/saver_host_state.h"
#include "platform/win32/proc_address.h"

namespace {

// At creation: the window's input context is detached, when the process has
// the input-method library loaded already (it is never loaded for this).
void DetachInputContext(HWND window) {
  SaverHostState.ImeLibrary = GetModuleHandleA("IMM32.DLL");
  if (SaverHostState.ImeLibrary == nullptr) return;
  SaverHostState.ImmAssociateContextProc =
      GetProcAddressAs<ImmAssociateContextFn>(SaverHostState.ImeLibrary, "ImmAssociateContext");
  if (SaverHostState.ImmAssociateContextProc == nullptr) return;
  SaverHostState.SavedInputContext = SaverHostState.ImmAssociateContextProc(window, nullptr);
}

// At destruction: the detached input context goes back on the window.
void RestoreInputContext(HWND window) {
  if (SaverHostState.ImeLibrary != nullptr && SaverHostState.ImmAssociateContextProc != nullptr &&
      SaverHostState.SavedInputContext != nullptr) {
    SaverHostState.ImmAssociateContextProc(window, SaverHostState.SavedInputContext);
  }
}

// True for the system commands the full-screen saver refuses.
bool IsRefusedSystemCommand(WPARAM command) {
  return command == SC_NEXTWINDOW || command == SC_PREVWINDOW || command == SC_SCREENSAVE;
}

}  // namespace

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool fullScreen = !SaverHostState.IsPreview;
  switch (message) {
    case WM_CREATE:
      DetachInputContext(window);
      GetCursorPos(&SaverHostState.ReferenceCursor);
      if (fullScreen) SetCursor(nullptr);
      break;

    case WM_DESTROY:
      RestoreInputContext(window);
      PostQuitMessage(0);
      break;

    case WM_SETTEXT:
      return 0;

    case WM_PAINT:
      if (SaverHostState.IsClosing) return DefWindowProcA(window, message, wParam, lParam);
      if (fullScreen) SetCursor(nullptr);
      break;

    case WM_HELP:
    case WM_CONTEXTMENU:
      if (fullScreen) break;
      // NOTE: the lParam goes on unchanged. The parent is another program's
      // window here, and only the two numbers of a message reach it.
      if (const HWND parent = GetParent(window); parent != nullptr && IsWindow(parent)) {
        PostMessageA(parent, message, reinterpret_cast<WPARAM>(parent), lParam);
      }
      return 1;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (SaverHostState.IsClosing) return DefWindowProcA(window, message, wParam, lParam);
      break;

    case WM_SYSCOMMAND:
      if (fullScreen && IsRefusedSystemCommand(wParam)) return 0;
      break;

    case WM_TIMER:
      if (SaverHostState.IsClosing) return 0;
      Sleep(0);
      break;

    default:
      break;
  }
  return SaverWndBridge(window, message, wParam, lParam);
}

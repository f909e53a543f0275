// The window procedure's hand-over to g_pSaverWnd, with the class library's
// set-up and shut-down around the window's life (saver_wnd_bridge.h).
#include "framework/saver_wnd_bridge.h"

#include "framework/screen_saver_wnd.h"

// The first message sets the class library up with the instance stored in
// the window and attaches the window; WM_NCDESTROY, once the class library
// has detached it, shuts the library down and stores the settings.
LRESULT SaverWndBridge(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CScreenSaverWnd* const saver = g_pSaverWnd;
  if (saver == nullptr) return 0;
  if (saver->m_hWnd == nullptr) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hWnd, GWLP_HINSTANCE));
    char emptyCommandLine[] = "";
    AfxWinInit(instance, nullptr, emptyCommandLine, SW_SHOWNORMAL);
    saver->Attach(hWnd);
  }
  const LRESULT result = AfxCallWndProc(saver, saver->m_hWnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    AfxWinTerm();
    saver->StoreSettings();
  }
  return result;
}

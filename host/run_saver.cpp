// The saver window's class, its creation in either mode and its message
// loop (run_saver.h).
#include "host/run_saver.h"

#include "host/close_rules.h"
#include "host/password_check.h"
#include "host/preview_words.h"
#include "host/saver_host_state.h"
#include "host/saver_window_proc.h"
#include "platform/win32/long_frame_close.h"
#include "resources/resource_ids.h"

namespace {

constexpr UINT SaverClassStyle = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;             // 0x2B
constexpr DWORD PreviewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;                       // 0x52000000
constexpr DWORD FullScreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x96000000
// The exit code when the saver window cannot be made at all.
constexpr int NoWindowExitCode = -1;

// The clip box of a context on the whole screen, opened and released at once.
RECT ScreenRectangle() {
  RECT screen{};
  const HDC dc = GetDC(nullptr);
  GetClipBox(dc, &screen);
  ReleaseDC(nullptr, dc);
  return screen;
}

// The window class both modes register.
WNDCLASSA SaverWindowClass() {
  WNDCLASSA wc{};
  wc.style = SaverClassStyle;
  wc.lpfnWndProc = SaverWindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = SaverHostState.Instance;
  wc.hIcon = LoadIconA(SaverHostState.Instance, MAKEINTRESOURCEA(IDI_PROGRAM_ICON));
  wc.hCursor = nullptr;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = SaverWindowClassName;
  return wc;
}

// Gets, translates and dispatches until the quit message; returns its code.
int RunMessageLoop() {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// Raises the full-screen saver window that is already up, if there is one.
bool RaiseRunningFullScreenSaver() {
  const HWND running = FindWindowA(SaverWindowClassName, FullScreenTitle);
  if (running == nullptr) return false;
  SetForegroundWindow(running);
  return true;
}

}  // namespace

// The window's handle is kept in SaverHostState.SaverWindow.
HWND CreateSaverWindow(HWND parent) {
  const WNDCLASSA wc = SaverWindowClass();
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  LPCSTR title = nullptr;
  if (parent != nullptr) {
    RECT client{};
    GetClientRect(parent, &client);
    width = client.right;
    height = client.bottom;
    SaverHostState.IsPreview = TRUE;
    title = PreviewTitle;
    style = PreviewStyle;
  } else {
    const RECT screen = ScreenRectangle();
    x = screen.left;
    y = screen.top;
    width = screen.right - screen.left;
    height = screen.bottom - screen.top;
    exStyle = WS_EX_TOPMOST;
    title = FullScreenTitle;
    style = FullScreenStyle;
  }
  SaverHostState.AutoPlayMessage = SaverHostState.IsWin95Family ? RegisterWindowMessageA("QueryCancelAutoPlay") : 0;
  if (RegisterClassA(&wc) != 0) {
    SaverHostState.SaverWindow = CreateWindowExA(exStyle, SaverWindowClassName, title, style, x, y, width, height,
                                                 parent, nullptr, SaverHostState.Instance, nullptr);
  }
  return SaverHostState.SaverWindow;
}

// A full-screen start while a full-screen saver is up only raises that one.
// Otherwise the password library is loaded (full screen), the window made,
// given the least time between frames that a preview's words asked for, and
// its loop run; the library is released however that went.
int RunSaver(HWND parent) {
  if (parent == nullptr) {
    if (RaiseRunningFullScreenSaver()) return 0;
    LoadPasswordLibrary();
  }
  int exitCode = NoWindowExitCode;
  if (CreateSaverWindow(parent) != nullptr) {
    if (parent == nullptr) SetForegroundWindow(SaverHostState.SaverWindow);
    // The loop reads input only between frames, and a frame of many particles
    // takes seconds: meanwhile the platform watches and asks the close rules.
    WatchForCloseDuringLongFrames(SaverHostState.SaverWindow, SaverClosesAtOnce);
    if (const DWORD interval = PreviewFrameInterval(); interval != 0)
      SetFrameInterval(SaverHostState.SaverWindow, interval);
    exitCode = RunMessageLoop();
  }
  ReleasePasswordLibrary();
  return exitCode;
}

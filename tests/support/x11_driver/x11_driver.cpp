// The tests' message pump, recording window class and raw X client
// (x11_driver.h).
#include "tests/support/x11_driver/x11_driver.h"

#include <X11/Xlib.h>

#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace x11_driver {

namespace {

// Lets a test pump messages, look at what arrived and act as another program on the screen.
// PumpUntil dispatches messages, and those for a recording class land in RecordingWindowProc,
// which adds them to one process-wide record that the counting functions read back. The record and
// the set replies outlast a test, so ClearRecording belongs between tests that count. RawXClient
// has an X connection of its own and syncs after each change, so the server has handled it before
// the test goes on.
struct RecorderState {
  std::vector<RecordedMessage> Messages;
  std::map<UINT, LRESULT> Replies;
};

RecorderState& Recorder() {
  static RecorderState state;
  return state;
}

constexpr std::uintptr_t PumpTimerPeriodMs = 5;

}  // namespace

// The condition is tested once before any message is taken, so one that already holds returns true
// without pumping, and a timeout of 0 is a single test.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs, bool* quitSeen) {
  // A thread timer wakes GetMessageA so that the deadline is seen.
  std::uintptr_t timer = SetTimer(nullptr, 0, PumpTimerPeriodMs, nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool held = condition();
  while (!held && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    // WM_QUIT is taken off the queue here; the result stays false because the condition last
    // failed.
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      if (quitSeen) *quitSeen = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    held = condition();
  }
  KillTimer(nullptr, timer);
  return held;
}

void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

// This is the live record: pumping can add to it and invalidate references or iterators into it.
std::vector<RecordedMessage>& Recorded() { return Recorder().Messages; }

int CountRecorded(UINT message, HWND window) {
  int count = 0;
  for (const RecordedMessage& item : Recorded()) {
    if (item.Message == message && (window == nullptr || item.Window == window)) ++count;
  }
  return count;
}

std::vector<UINT> RecordedNumbers(HWND window) {
  std::vector<UINT> numbers;
  for (const RecordedMessage& item : Recorded()) {
    if (item.Window == window) numbers.push_back(item.Message);
  }
  return numbers;
}

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before it is answered, so messages that DefWindowProcA sends from inside this call
  // come after the one that caused them.
  Recorder().Messages.push_back({window, message, wParam, lParam});
  auto reply = Recorder().Replies.find(message);
  // A set reply replaces the default handling altogether, not just its return value.
  if (reply != Recorder().Replies.end()) return reply->second;
  return DefWindowProcA(window, message, wParam, lParam);
}

void SetRecordingReply(UINT message, LRESULT reply) { Recorder().Replies[message] = reply; }

void ClearRecording() {
  Recorder().Messages.clear();
  Recorder().Replies.clear();
}

std::string RegisterRecordingClass(const std::string& name) {
  static std::vector<std::string> names;  // the class keeps a pointer to nothing of ours
  WNDCLASSA wc{};
  // Gives each window one lasting device context for GL to be set up on.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = RecordingWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = name.c_str();
  RegisterClassA(&wc);
  names.push_back(name);
  return name;
}

RawXClient::RawXClient() : m_Display(XOpenDisplay(nullptr)) {}

RawXClient::~RawXClient() {
  if (m_Display) XCloseDisplay(m_Display);
}

Window RawXClient::CreateForeignWindow(int width, int height, const char* title) {
  int screen = DefaultScreen(m_Display);
  Window window = XCreateSimpleWindow(m_Display, RootWindow(m_Display, screen), 0, 0, width, height, 0,
                                      BlackPixel(m_Display, screen), WhitePixel(m_Display, screen));
  XStoreName(m_Display, window, title);
  XMapWindow(m_Display, window);
  XSync(m_Display, False);
  return window;
}

void RawXClient::DestroyForeignWindow(Window window) {
  XDestroyWindow(m_Display, window);
  XSync(m_Display, False);
}

void RawXClient::ExposeWindow(Window window) {
  // A width and height of 0 reach to the window's far edges, and True asks the server for Expose
  // events.
  XClearArea(m_Display, window, 0, 0, 0, 0, True);
  XSync(m_Display, False);
}

int RawXClient::TryGrabKeyboard() {
  // Gives AlreadyGrabbed when another client holds the keyboard.
  int result = XGrabKeyboard(m_Display, DefaultRootWindow(m_Display), True, GrabModeAsync, GrabModeAsync, CurrentTime);
  XSync(m_Display, False);
  return result;
}

void RawXClient::UngrabKeyboard() {
  XUngrabKeyboard(m_Display, CurrentTime);
  XSync(m_Display, False);
}

unsigned RawXClient::RootPixel(int x, int y) {
  XImage* image = XGetImage(m_Display, DefaultRootWindow(m_Display), x, y, 1, 1, AllPlanes, ZPixmap);
  // No real colour has its top byte set, so this value cannot be mistaken for a pixel.
  if (image == nullptr) return 0xFFFFFFFFu;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  Visual* visual = DefaultVisual(m_Display, DefaultScreen(m_Display));
  auto channel = [pixel](unsigned long mask) {
    // Moves the channel down to bit 0 and stretches it to 0..255. For the mask 0xF800 the shift is
    // 11 and the largest level 31, so level 16 gives 16 * 255 / 31 = 131. The mask must not be
    // zero.
    int shift = __builtin_ctzl(mask);
    unsigned long largest = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / largest);
  };
  return (channel(visual->red_mask) << 16) | (channel(visual->green_mask) << 8) | channel(visual->blue_mask);
}

long ScreenshotPixel(int x, int y) {
  std::string command = "xwd -root -silent | convert xwd:- -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                        " -depth 8 txt:- 2>/dev/null";
  std::string text = CommandOutput(command);
  // The pixel line ends in the colour as "#RRGGBB".
  size_t hash = text.rfind('#');
  // Six digits must follow the '#'; empty output from a failed command has none and ends here.
  if (hash == std::string::npos || hash + 7 > text.size()) return -1;
  return std::stol(text.substr(hash + 1, 6), nullptr, 16);
}

std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[512];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    pclose(pipe);
  }
  return output;
}

PIXELFORMATDESCRIPTOR SaverDescriptor() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 16;
  return pfd;
}

bool MakeGlCurrentOn(HWND window) {
  HDC dc = GetDC(window);
  const PIXELFORMATDESCRIPTOR pfd = SaverDescriptor();
  const int format = ChoosePixelFormat(dc, &pfd);
  // The pixel format has to be on the device context before wglCreateContext, which makes a
  // context for that format.
  if (format == 0 || !SetPixelFormat(dc, format, &pfd)) return false;
  HGLRC context = wglCreateContext(dc);
  return context != nullptr && wglMakeCurrent(dc, context);
}

}  // namespace x11_driver

// Driving the window layer from inside a test: pumping its messages until
// something happened, a message recorder for test window procedures, a
// second raw X connection that plays another program, and reading pixels
// off the screen with the screenshot tools.
#pragma once

#include "platform/win32/win32.h"

#include <functional>
#include <string>
#include <vector>

// Xlib's types without its macros (None, Bool, Status), which break other
// headers such as GoogleTest's; tests that call Xlib include it themselves.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name

namespace x11_driver {

using XDisplay = ::_XDisplay;
using XWindowId = unsigned long;

// Runs the layer's message loop (GetMessageA + DispatchMessageA) until the
// condition holds or the time is up; true when it held. WM_QUIT ends it too
// and is left in `quitSeen` when given.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs, bool* quitSeen = nullptr);

// Runs the message loop for a while.
void PumpFor(int ms);

struct RecordedMessage {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
};

// The messages that RecordingWindowProc saw, in order.
std::vector<RecordedMessage>& Recorded();
// How many recorded messages have this number (for any window when null).
int CountRecorded(UINT message, HWND window = nullptr);
// The numbers of the recorded messages of a window, in order.
std::vector<UINT> RecordedNumbers(HWND window);

// A window procedure that records every message and then answers as
// DefWindowProcA does, unless a reply is set for that message number.
LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetRecordingReply(UINT message, LRESULT reply);
void ClearRecording();

// Registers a class with RecordingWindowProc (and the black stock brush)
// under a name of its own; returns the name.
std::string RegisterRecordingClass(const std::string& name);

// The pixel format descriptor the saver asks for: RGBA, double buffer, 24
// colour and 16 depth bits.
PIXELFORMATDESCRIPTOR SaverDescriptor();

// Puts a GL context with the saver's pixel format on the window, current on
// this thread; false at the first step that fails.
bool MakeGlCurrentOn(HWND window);

// Another X client on the same server, for windows that are not ours.
class RawXClient {
 public:
  RawXClient();
  ~RawXClient();
  RawXClient(const RawXClient&) = delete;
  RawXClient& operator=(const RawXClient&) = delete;

  XDisplay* Connection() const { return m_Display; }
  // A mapped top-level window of the given size with a title.
  XWindowId CreateForeignWindow(int width, int height, const char* title = "foreign");
  void DestroyForeignWindow(XWindowId window);
  // Exposes a window's whole area (as uncovering it would).
  void ExposeWindow(XWindowId window);
  // Tries to grab the keyboard on the root; the XGrabKeyboard result.
  int TryGrabKeyboard();
  void UngrabKeyboard();
  // The pixel at a root position as 0xRRGGBB, read with XGetImage.
  unsigned RootPixel(int x, int y);

 private:
  XDisplay* m_Display;
};

// The pixel at a root position as 0xRRGGBB, read from a screenshot of the
// whole screen (xwd -root, converted with ImageMagick); -1 on failure.
long ScreenshotPixel(int x, int y);

// Runs a shell command and returns what it wrote to standard output.
std::string CommandOutput(const std::string& command);

}  // namespace x11_driver

// WGL on GLX against Xvfb and Mesa: a pixel format for the saver's
// descriptor, a context made current through the WGL calls, a clear and a
// swap that a screenshot shows, and the failures the saver falls back on.
// NOTE: GoogleTest comes before Xlib, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/win32/test_hooks.h"
#include "platform/x11/native_window.h"
#include "platform/x11/x11_connection.h"
#include "tests/support/x11_driver/x11_driver.h"

#include <GL/gl.h>

using namespace x11_driver;

namespace {

class Wgl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(X11Display(), nullptr);
    static const std::string cls = RegisterRecordingClass("WglWindow");
    m_Window = CreateWindowExA(0, cls.c_str(), "gl", WS_POPUP | WS_VISIBLE, 100, 50, 320, 240, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(m_Window, nullptr);
    PumpFor(50);
  }
  void TearDown() override {
    TestHookFailGlContext(false);
    DestroyWindow(m_Window);
    EXPECT_EQ(wglGetCurrentDC(), nullptr) << "a context stayed current on a destroyed window";
  }
  HWND m_Window = nullptr;
};

TEST_F(Wgl, ContextMadeThroughWglClearsAndSwapsWhatAScreenshotShows) {
  HDC dc = GetDC(m_Window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(dc), m_Window);
  PIXELFORMATDESCRIPTOR pfd = SaverDescriptor();
  int format = ChoosePixelFormat(dc, &pfd);
  ASSERT_GT(format, 0);
  ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
  HGLRC context = wglCreateContext(dc);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  EXPECT_EQ(wglGetCurrentDC(), dc);

  GLint bits[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  glGetIntegerv(GL_DEPTH_BITS, &bits[3]);
  EXPECT_GE(bits[0] + bits[1] + bits[2], 24);
  EXPECT_GE(bits[3], 16);
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  EXPECT_TRUE(doubleBuffered);

  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(SwapBuffers(wglGetCurrentDC()));
  glFinish();
  PumpFor(50);
  long inside = ScreenshotPixel(100 + 160, 50 + 120);
  EXPECT_EQ(inside, 0xFF8000) << std::hex << inside;
  // Outside the window the screen keeps its own colour.
  EXPECT_NE(ScreenshotPixel(100 + 330, 50 + 120), 0xFF8000);

  // A second, different format cannot be set; the same one can.
  EXPECT_TRUE(SetPixelFormat(dc, format, &pfd));
  EXPECT_FALSE(SetPixelFormat(dc, format == 1 ? 2 : 1, &pfd));
}

TEST_F(Wgl, EraseFillsTheClientAreaBlackWithCoreDrawing) {
  HDC dc = GetDC(m_Window);
  RECT all{0, 0, 320, 240};
  ASSERT_TRUE(FillSolidRectDC(dc, &all, RGB(0, 0, 255)));
  PumpFor(20);
  EXPECT_EQ(ScreenshotPixel(110, 60), 0x0000FF);
  // An expose brings the class brush (black) through WM_ERASEBKGND.
  RawXClient other;
  other.ExposeWindow(XWindowOfHandle(m_Window));
  PumpFor(100);
  EXPECT_EQ(other.RootPixel(110, 60), 0x000000u);
}

TEST_F(Wgl, MissingFormatOrFailedContextGivesNoRenderingContext) {
  HDC dc = GetDC(m_Window);
  PIXELFORMATDESCRIPTOR pfd = SaverDescriptor();
  EXPECT_EQ(wglCreateContext(dc), nullptr) << "no pixel format set yet";
  // Nothing offers 200 depth bits.
  PIXELFORMATDESCRIPTOR impossible = pfd;
  impossible.cDepthBits = 200;
  EXPECT_EQ(ChoosePixelFormat(dc, &impossible), 0);
  EXPECT_EQ(ChoosePixelFormat(GetDC(nullptr), &pfd), 0) << "the screen has no pixel format";
  EXPECT_FALSE(SetPixelFormat(dc, 100000, &pfd));
  int format = ChoosePixelFormat(dc, &pfd);
  ASSERT_TRUE(SetPixelFormat(dc, format, &pfd));
  TestHookFailGlContext(true);
  EXPECT_EQ(wglCreateContext(dc), nullptr);
  TestHookFailGlContext(false);
  HGLRC context = wglCreateContext(dc);
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(wglMakeCurrent(GetDC(nullptr), context));
  EXPECT_FALSE(SwapBuffers(GetDC(nullptr)));
  EXPECT_TRUE(wglMakeCurrent(dc, context));
}

}  // namespace

// Where in its window the figure is drawn, and the aspect ratio it is drawn
// with: the whole client area, unless the window covers the primary monitor
// and more, when it is the primary monitor's part of the window.
#include "scene/draw_rectangle.h"
#include "scene/render_context.h"

#include <gtest/gtest.h>

#include <ostream>

bool operator==(const RECT& a, const RECT& b) { return SameRectangle(a, b); }
void PrintTo(const RECT& rect, std::ostream* out) {
  *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

namespace {

struct DrawCase {
  const char* What;
  RECT Window;   // the client area on the screen
  RECT Primary;  // the primary monitor on the screen
  RECT Drawn;    // in client coordinates
};

const DrawCase DrawCases[] = {
    {"one monitor, the whole window", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
    {"two heads, the primary at the left", {0, 0, 3840, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
    {"two heads, the primary at the right", {0, 0, 3840, 1080}, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}},
    {"a primary below another monitor", {0, 0, 1920, 2280}, {0, 1080, 1920, 2280}, {0, 1080, 1920, 2280}},
    {"a screen wider than its one monitor", {0, 0, 3840, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
    {"a window that does not start at the origin", {-1920, 0, 1920, 1080}, {0, 0, 1920, 1080}, {1920, 0, 3840, 1080}},
    {"a preview inside a window on the primary", {40, 40, 360, 280}, {0, 0, 1920, 1080}, {0, 0, 320, 240}},
    {"a window across the primary's edge", {1800, 0, 2200, 300}, {0, 0, 1920, 1080}, {0, 0, 400, 300}},
    {"a window on the other monitor", {1920, 0, 3840, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
};

TEST(DrawRectangleTest, ThePrimaryMonitorsPartOnlyWhenTheWindowCoversItAndMore) {
  for (const DrawCase& c : DrawCases) {
    EXPECT_EQ(DrawRectangleFor(c.Window, c.Primary), c.Drawn) << c.What;
  }
}

struct AspectCase {
  RECT Area;
  float Aspect;
};

// Width over height in single precision, 1 without a height; a rectangle
// away from the origin gives its own width and height.
TEST(DrawRectangleTest, TheAspectIsTheRectanglesWidthOverItsHeight) {
  const AspectCase cases[] = {
      {{0, 0, 640, 480}, 640.0f / 480.0f},        {{0, 0, 320, 0}, 1.0f},
      {{1920, 0, 3840, 1080}, 1920.0f / 1080.0f}, {{0, 1080, 1920, 2280}, 1920.0f / 1200.0f},
      {{0, 0, 1280, 720}, 1280.0f / 720.0f},
  };
  for (const AspectCase& c : cases) {
    EXPECT_EQ(SceneAspectRatio(c.Area), c.Aspect) << c.Area.left << "," << c.Area.top;
  }
  EXPECT_EQ(SceneAspectRatio(RECT{0, 0, 640, 480}), 4.0f / 3.0f) << "4/3 rounded to single precision";
}

}  // namespace

// The frame-rate overlay: its count, renewed once a second from the tick
// count, and its drawing through a real Mesa context: in the bottom-left
// corner, legible on a white and on a black picture, and leaving the
// scene's GL state and matrices as they were.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scene/frame_rate_overlay.h"
#include "scene/render_context.h"
#include "tests/support/offscreen_gl.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Frame {
  DWORD Tick;
  const char* TextAfter;
};

// Frames shown at the given ticks, with the text after each of them.
void ExpectTexts(const std::vector<Frame>& frames, DWORD start = 0) {
  FrameRateCounter counter;
  for (const Frame& frame : frames) {
    CountFrame(counter, start + frame.Tick);
    EXPECT_STREQ(counter.Text, frame.TextAfter) << "after the frame at " << frame.Tick << " ms";
  }
}

// Frames every `step` ms from 0 to `until` ms.
std::vector<Frame> Steady(DWORD step, DWORD until, const char* textAtTheEnd) {
  std::vector<Frame> frames;
  for (DWORD tick = 0; tick < until; tick += step) frames.push_back({tick, "FPS: -"});
  frames.push_back({until, textAtTheEnd});
  return frames;
}

TEST(FrameRateCount, ShowsNothingBeforeTheFirstWholeSecond) {
  ExpectTexts({{0, "FPS: -"}, {16, "FPS: -"}, {500, "FPS: -"}, {999, "FPS: -"}, {1000, "FPS: 4.0"}});
}

TEST(FrameRateCount, GivesTheFramesOfEachSecondWithOneDecimal) {
  ExpectTexts(Steady(20, 1000, "FPS: 50.0"));
  ExpectTexts(Steady(1, 1000, "FPS: 1000.0"));
  ExpectTexts(Steady(30, 1020, "FPS: 33.3"));
  // One frame in four seconds: a quarter frame per second, rounded.
  ExpectTexts({{0, "FPS: -"}, {4000, "FPS: 0.3"}});
  // A frame that came late ends a longer period; the rate is over all of it.
  ExpectTexts({{0, "FPS: -"}, {100, "FPS: -"}, {200, "FPS: -"}, {1500, "FPS: 2.0"}});
}

TEST(FrameRateCount, KeepsTheTextUntilTheNextSecondHasPassed) {
  ExpectTexts({{0, "FPS: -"},
               {500, "FPS: -"},
               {1000, "FPS: 2.0"},
               {1100, "FPS: 2.0"},
               {1900, "FPS: 2.0"},
               {2000, "FPS: 3.0"},
               {2999, "FPS: 3.0"},
               {3000, "FPS: 2.0"}});
}

TEST(FrameRateCount, CountsAcrossTheWrapOfTheTickCount) { ExpectTexts(Steady(25, 1000, "FPS: 40.0"), 0xFFFFFF00u); }

constexpr int Width = 320;
constexpr int Height = 240;

class FrameRateOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Gl.Ready());
    glViewport(0, 0, Width, Height);
  }

  // Clears to grey level `background` and draws the overlay. In the corner
  // box (the bottom-left 80 x 30 pixels) it counts the pixels darker than
  // the background (the backing) and the white ones within the backing (or
  // the whole box on black, where the backing does not show); outside the
  // box, the pixels that are not the background.
  struct Counts {
    int White;
    int Darker;
    int ChangedOutside;
  };
  Counts DrawOn(float background) {
    glClearColor(background, background, background, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawFrameRateOverlay();
    glFinish();
    const int level = static_cast<int>(background * 255.0f + 0.5f);
    constexpr int BoxWidth = 80;
    constexpr int BoxHeight = 30;
    Counts counts{0, 0, 0};
    int left = BoxWidth, right = 0, bottom = BoxHeight, top = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const unsigned char* p = m_Gl.Pixel(x, y);
        if (x >= BoxWidth || y >= BoxHeight) {
          if (p[0] != level || p[1] != level || p[2] != level) ++counts.ChangedOutside;
        } else if (p[0] + 40 < level) {
          ++counts.Darker;
          left = std::min(left, x);
          right = std::max(right, x + 1);
          bottom = std::min(bottom, y);
          top = std::max(top, y + 1);
        }
      }
    }
    if (counts.Darker == 0) left = bottom = 0, right = BoxWidth, top = BoxHeight;
    for (int y = bottom; y < top; ++y) {
      for (int x = left; x < right; ++x) {
        const unsigned char* p = m_Gl.Pixel(x, y);
        if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++counts.White;
      }
    }
    return counts;
  }

  OffscreenGl m_Gl{Width, Height};
};

TEST_F(FrameRateOverlay, IsWhiteOnADarkBackingInTheBottomLeftCorner) {
  for (const float background : {1.0f, 0.5f, 0.0f}) {
    const Counts counts = DrawOn(background);
    // "FPS: -": F 14, P 15, S 15, the colon 8 and the dash 5 font pixels.
    EXPECT_EQ(counts.White, 57) << "on grey level " << background;
    if (background > 0.0f) {
      EXPECT_GT(counts.Darker, 200) << "the backing, on grey level " << background;
    }
    EXPECT_EQ(counts.ChangedOutside, 0) << "on grey level " << background;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Everything the scene relies on from frame to frame, read back.
struct GlState {
  GLint MatrixMode;
  GLfloat Projection[16];
  GLfloat ModelView[16];
  GLint ProjectionDepth;
  GLint ModelViewDepth;
  GLboolean Lighting, Texture, Blend, DepthTest, CullFace;
  GLint BlendSource, BlendDestination;
  GLfloat Colour[4];
  GLint ShadeModel;

  static GlState Read() {
    GlState s{};
    glGetIntegerv(GL_MATRIX_MODE, &s.MatrixMode);
    glGetFloatv(GL_PROJECTION_MATRIX, s.Projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.ModelView);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.ProjectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.ModelViewDepth);
    s.Lighting = glIsEnabled(GL_LIGHTING);
    s.Texture = glIsEnabled(GL_TEXTURE_2D);
    s.Blend = glIsEnabled(GL_BLEND);
    s.DepthTest = glIsEnabled(GL_DEPTH_TEST);
    s.CullFace = glIsEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_BLEND_SRC, &s.BlendSource);
    glGetIntegerv(GL_BLEND_DST, &s.BlendDestination);
    glGetFloatv(GL_CURRENT_COLOR, s.Colour);
    glGetIntegerv(GL_SHADE_MODEL, &s.ShadeModel);
    return s;
  }
};

void ExpectSameState(const GlState& a, const GlState& b) {
  EXPECT_EQ(a.MatrixMode, b.MatrixMode);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(a.Projection[i], b.Projection[i]) << "projection element " << i;
    EXPECT_EQ(a.ModelView[i], b.ModelView[i]) << "model-view element " << i;
  }
  EXPECT_EQ(a.ProjectionDepth, b.ProjectionDepth);
  EXPECT_EQ(a.ModelViewDepth, b.ModelViewDepth);
  EXPECT_EQ(a.Lighting, b.Lighting);
  EXPECT_EQ(a.Texture, b.Texture);
  EXPECT_EQ(a.Blend, b.Blend);
  EXPECT_EQ(a.DepthTest, b.DepthTest);
  EXPECT_EQ(a.CullFace, b.CullFace);
  EXPECT_EQ(a.BlendSource, b.BlendSource);
  EXPECT_EQ(a.BlendDestination, b.BlendDestination);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.Colour[i], b.Colour[i]) << "colour component " << i;
  EXPECT_EQ(a.ShadeModel, b.ShadeModel);
}

TEST_F(FrameRateOverlay, LeavesTheScenesStateAsItWas) {
  // The scene's own set-up, and a frame's model-view as DrawScene leaves it.
  SetUpSceneState(static_cast<float>(Width) / Height);
  glTranslatef(1.0f, 2.0f, -20.0f);
  glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
  const GlState before = GlState::Read();
  DrawFrameRateOverlay();
  ExpectSameState(GlState::Read(), before);
  // And with the projection the current matrix, and blending off.
  glMatrixMode(GL_PROJECTION);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  const GlState other = GlState::Read();
  DrawFrameRateOverlay();
  ExpectSameState(GlState::Read(), other);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

// What a frame hands to GL, captured by a real Mesa context in feedback mode
// and by reading back the rendered pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "scene/hsv_to_rgb.h"
#include "scene_fixture.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct FeedbackVertex {
  float X, Y, Z;  // scene coordinates, recovered from window coordinates
  float Red, Green, Blue, Alpha;
  float S, T;
};

using FeedbackQuad = std::vector<FeedbackVertex>;

// A 100 x 100 view of the scene box -50..50 in every axis with an orthographic
// projection, so that window coordinates give the scene coordinates back:
// x = X + 50, y = Y + 50, depth = (1 - Z / 50) / 2.
class FrameEmission : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(m_Gl.Ready());
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-50, 50, -50, 50, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SaverSettings.UseLighting = false;  // the colour reaches feedback unlit
  }

  // Runs ComposeFrame in feedback mode and returns its squares in order.
  std::vector<FeedbackQuad> CaptureFrame() {
    const int n = std::max(SaverSettings.NumParticles, 1);
    std::vector<GLfloat> buffer(80 * static_cast<size_t>(n) + 64);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    ComposeFrame();
    const int count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer overflowed";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<FeedbackQuad> quads;
    FeedbackQuad pending;
    for (int i = 0; i < count;) {
      EXPECT_EQ(buffer[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
      const int vertices = static_cast<int>(buffer[i + 1]);
      i += 2;
      for (int v = 0; v < vertices; ++v, i += 11) {
        const GLfloat* f = &buffer[i];
        pending.push_back({f[0] - 50, f[1] - 50, 50 * (1 - 2 * f[2]), f[3], f[4], f[5], f[6], f[7], f[8]});
      }
      // Mesa feeds a square back as one polygon of four corners or as two
      // triangles sharing a diagonal.
      if (pending.size() == 4 && vertices == 4) {
        quads.push_back(pending);
        pending.clear();
      } else if (pending.size() == 6) {
        FeedbackQuad corners;
        for (const FeedbackVertex& v : pending) {
          bool known = false;
          for (const FeedbackVertex& c : corners) known = known || (c.S == v.S && c.T == v.T);
          if (!known) corners.push_back(v);
        }
        EXPECT_EQ(corners.size(), 4u);
        quads.push_back(corners);
        pending.clear();
      }
    }
    EXPECT_TRUE(pending.empty());
    return quads;
  }

  OffscreenGl m_Gl{100, 100};
};

// Centre and depth of a captured square.
FeedbackVertex Centre(const FeedbackQuad& q) {
  FeedbackVertex c{};
  for (const FeedbackVertex& v : q) {
    c.X += v.X / q.size();
    c.Y += v.Y / q.size();
    c.Z += v.Z / q.size();
  }
  return c;
}

std::vector<const Particle*> EmissionOrder(int n) {
  std::vector<const Particle*> order;
  for (long k = 0; k < 2L * n; ++k) {
    for (const Particle* p = DepthBucketBuffer()[k]; p != nullptr; p = p->Next) order.push_back(p);
  }
  return order;
}

TEST_F(FrameEmission, SquaresArriveFarToNearWithTheirCornersInPlace) {
  UseParticles(400);
  SaverSettings.AnimateDeltaAngle = true;
  for (int frame = 0; frame < 5; ++frame) {
    const std::vector<FeedbackQuad> quads = CaptureFrame();
    ASSERT_EQ(quads.size(), 400u);
    const std::vector<const Particle*> order = EmissionOrder(400);
    ASSERT_EQ(order.size(), 400u);
    float zMin = Inf, zMax = -Inf;
    for (const FeedbackQuad& q : quads) {
      zMin = std::min(zMin, Centre(q).Z);
      zMax = std::max(zMax, Centre(q).Z);
    }
    const float bucketWidth = (zMax - zMin + 0.1f) / 800;
    float nearestSoFar = -Inf;
    for (size_t j = 0; j < quads.size(); ++j) {
      SCOPED_TRACE(j);
      const FeedbackQuad& q = quads[j];
      const Particle& p = *order[j];
      // Every corner of one square lies at its particle's depth; the texture
      // coordinates name the corners.
      for (const FeedbackVertex& v : q) {
        EXPECT_NEAR(v.Z, p.Z, 2e-3);
        EXPECT_NEAR(v.X, v.S == 0 ? p.X - p.Size : p.X + p.Size, 1e-3);
        EXPECT_NEAR(v.Y, v.T == 0 ? p.Y - p.Size : p.Y + p.Size, 1e-3);
      }
      // No later square is farther than an earlier one by more than a bucket.
      const float z = Centre(q).Z;
      EXPECT_GT(z, nearestSoFar - bucketWidth - 2e-3f);
      nearestSoFar = std::max(nearestSoFar, z);
    }
    EXPECT_NEAR(Centre(quads.front()).Z, zMin, bucketWidth + 2e-3f);
    EXPECT_NEAR(Centre(quads.back()).Z, zMax, bucketWidth + 2e-3f);
  }
}

TEST_F(FrameEmission, ChromaDepthRunsFromBlueVioletFarToRedNear) {
  UseParticles(500);
  for (int frame = 0; frame < 3; ++frame) {
    const std::vector<FeedbackQuad> quads = CaptureFrame();
    ASSERT_EQ(quads.size(), 500u);
    const FeedbackQuad* farthest = &quads.front();
    const FeedbackQuad* nearest = &quads.front();
    for (const FeedbackQuad& q : quads) {
      if (Centre(q).Z < Centre(*farthest).Z) farthest = &q;
      if (Centre(q).Z > Centre(*nearest).Z) nearest = &q;
    }
    const FeedbackVertex& f = farthest->front();
    EXPECT_NEAR(f.Red, 1.0f / 3, 2e-3);
    EXPECT_NEAR(f.Green, 0.0f, 2e-3);
    EXPECT_NEAR(f.Blue, 1.0f, 2e-3);
    const FeedbackVertex& n = nearest->front();
    EXPECT_NEAR(n.Red, 1.0f, 2e-3);
    EXPECT_NEAR(n.Green, 0.0f, 2e-3);
    EXPECT_NEAR(n.Blue, 0.0f, 2e-3);
    // In between, the hue falls with nearness, and every corner of a square
    // carries the same colour.
    const float zMin = Centre(*farthest).Z, range = Centre(*nearest).Z - zMin;
    for (const FeedbackQuad& q : quads) {
      float r, g, b;
      HsvToRgb(260.0f * (1.0f - (Centre(q).Z - zMin) / range), 1, 1, r, g, b);
      for (const FeedbackVertex& v : q) {
        EXPECT_NEAR(v.Red, r, 5e-3);
        EXPECT_NEAR(v.Green, g, 5e-3);
        EXPECT_NEAR(v.Blue, b, 5e-3);
        EXPECT_EQ(v.Alpha, 1.0f);
      }
    }
  }
}

TEST_F(FrameEmission, DepthSpanMarginIsTheDoubleTenth) {
  // Three particles over a depth range of about 0.09, where adding the
  // single-precision 0.1 instead would put particle 0 (green-blue) first.
  UseParticles(3);
  SaverSettings.AnimateRotation = false;
  SaverSettings.AnimateDeltaAngle = false;
  SaverSettings.AnimateParticle = false;
  SaverSettings.AnimateCameraAngle = false;
  SaverSettings.CameraAngle = 0.0f;
  SaverSettings.DeltaAngle = std::bit_cast<float>(0x404d7ad4u);           // 3.21062183
  HelixAnimationState.ParticlePhase = std::bit_cast<float>(0x4091cb42u);  // 4.55606174
  const std::vector<FeedbackQuad> quads = CaptureFrame();
  ASSERT_EQ(quads.size(), 3u);
  const std::vector<const Particle*> order = EmissionOrder(3);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.front(), &ParticleBuffer()[2]);
  const FeedbackVertex first = Centre(quads.front());
  EXPECT_NEAR(first.X, ParticleBuffer()[2].X, 1e-3);
  EXPECT_NEAR(first.Y, ParticleBuffer()[2].Y, 1e-3);
  for (const FeedbackVertex& v : quads.front()) {
    EXPECT_EQ(v.Red, 0.333333492f);
    EXPECT_EQ(v.Green, 0.0f);
    EXPECT_EQ(v.Blue, 1.0f);
  }
}

TEST_F(FrameEmission, WithoutChromaDepthEachSquareTakesItsOwnHue) {
  UseParticles(60);
  SaverSettings.ChromaDepthMode = false;
  HelixAnimationState.ColorPhase = 30.0f;
  const std::vector<FeedbackQuad> quads = CaptureFrame();
  const std::vector<const Particle*> order = EmissionOrder(60);
  ASSERT_EQ(quads.size(), order.size());
  for (size_t j = 0; j < quads.size(); ++j) {
    float r, g, b;
    HsvToRgb(order[j]->Hue, 1, 1, r, g, b);
    EXPECT_NEAR(quads[j].front().Red, r, 1e-4);
    EXPECT_NEAR(quads[j].front().Green, g, 1e-4);
    EXPECT_NEAR(quads[j].front().Blue, b, 1e-4);
  }
}

TEST_F(FrameEmission, LightingSwitchAndMaterialReachGl) {
  // One particle at the origin, red by depth, with the zero normal: lit, it
  // shows only the global ambient light (0.2) times its material.
  struct Case {
    bool Lighting;
    float Red;
  } cases[] = {{true, 0.2f}, {false, 1.0f}, {true, 0.2f}};
  UseParticles(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lighting);
    SaverSettings.UseLighting = c.Lighting;
    const std::vector<FeedbackQuad> quads = CaptureFrame();
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), c.Lighting ? GL_TRUE : GL_FALSE);
    ASSERT_EQ(quads.size(), 1u);
    for (const FeedbackVertex& v : quads[0]) {
      EXPECT_NEAR(v.Red, c.Red, 1e-3);
      EXPECT_NEAR(v.Green, 0.0f, 1e-3);
      EXPECT_NEAR(v.Blue, 0.0f, 1e-3);
      EXPECT_NEAR(v.X * v.X, 0.2f * 0.2f, 1e-4);  // MinParticleSize either side of 0
    }
  }
}

TEST_F(FrameEmission, EmptyFrameLeavesGlBalanced) {
  for (int n : {0, -4}) {
    SCOPED_TRACE(n);
    UseParticles(n);
    EXPECT_TRUE(CaptureFrame().empty());
    // Outside a glBegin/glEnd pair the state queries work and raise nothing.
    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

TEST_F(FrameEmission, DegenerateSettingsHandGlOnlyFiniteNumbers) {
  struct Case {
    const char* Name;
    void (*Apply)();
  } cases[] = {
      {"infinite smallest size", [] { SaverSettings.MinParticleSize = Inf; }},
      {"rotation not a number", [] { SaverSettings.Rotation = NaN; }},
      {"infinite camera angle", [] { SaverSettings.CameraAngle = Inf; }},
      {"delta angle not a number", [] { SaverSettings.DeltaAngle = NaN; }},
      {"speeds far out of range",
       [] {
         SaverSettings.RotationAnimationSpeed = 0;
         SaverSettings.ColorAnimationSpeed = -2000000000;
         SaverSettings.CameraAngleAnimationSpeed = 2000000000;
       }},
      {"negative colour speed without depth colours",
       [] {
         SaverSettings.ChromaDepthMode = false;
         SaverSettings.ColorAnimationSpeed = -7;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SceneTest::SetUp();
    SaverSettings.UseLighting = false;
    UseParticles(150);
    c.Apply();
    for (int frame = 0; frame < 4; ++frame) {
      for (const FeedbackQuad& q : CaptureFrame()) {
        for (const FeedbackVertex& v : q) {
          for (float f : {v.X, v.Y, v.Z, v.Red, v.Green, v.Blue}) ASSERT_TRUE(std::isfinite(f));
          EXPECT_GE(v.Red, -1e-6f);
          EXPECT_LE(v.Blue, 1.0f + 1e-6f);
        }
      }
    }
  }
}

TEST_F(FrameEmission, NearestSquareIsPaintedLast) {
  // Opaque squares without depth testing: the pixel at the nearest particle's
  // centre shows its red only when it is drawn after everything over it.
  OffscreenGl image(256, 256);
  ASSERT_TRUE(image.Ready());
  glViewport(0, 0, 256, 256);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-20, 20, -20, 20, -50, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 0);
  UseParticles(1000);
  SaverSettings.MinParticleSize = 0.6f;
  SaverSettings.MaxParticleSize = 1.2f;
  for (int frame = 0; frame < 3; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT);
    const HelixFrame f = BuildHelixFrame();
    EmitHelixFrame(f);
    glFinish();
    const std::vector<const Particle*> order = EmissionOrder(1000);
    ASSERT_FALSE(order.empty());
    const Particle& nearest = *order.back();
    // Squares drawn after the nearest would cover it; count those that do.
    int coveredBy = 0;
    const Particle* others = ParticleBuffer();
    for (int i = 0; i < 1000; ++i) {
      const Particle& o = others[i];
      if (&o != &nearest && std::fabs(o.X - nearest.X) < o.Size && std::fabs(o.Y - nearest.Y) < o.Size) ++coveredBy;
    }
    ASSERT_GT(coveredBy, 0) << "the fixture needs overlapping squares";
    const int px = static_cast<int>((nearest.X + 20) / 40 * 256);
    const int py = static_cast<int>((nearest.Y + 20) / 40 * 256);
    const unsigned char* rgba = image.Pixel(px, py);
    EXPECT_GE(rgba[0], 250);
    EXPECT_LE(rgba[1], 5);
    EXPECT_LE(rgba[2], 5);
  }
}

}  // namespace

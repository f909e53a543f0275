// Every number a frame hands to GL, traced call by call on its way into a
// real Mesa context: this program defines the per-vertex entry points the
// scene calls, records their arguments and passes them on to Mesa's own.
#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "scene_fixture.h"
#include "tests/support/offscreen_gl.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Denormal = std::numeric_limits<float>::denorm_min();
// The sizes' bound of the scene: squares are drawn only while both sizes lie
// within it.
constexpr float Bound = 2e37f;

struct TracedVertex {
  float X, Y, Z;
};

// What the frame sent, since the last Clear.
struct GlTrace {
  std::vector<TracedVertex> Vertices;
  std::vector<std::string> NonFinite;  // "glNormal3f 1 inf", ...
  long Calls = 0;

  void Clear() {
    Vertices.clear();
    NonFinite.clear();
    Calls = 0;
  }
  void Check(const char* call, std::initializer_list<float> values) {
    ++Calls;
    int at = 0;
    for (float v : values) {
      if (!std::isfinite(v))
        NonFinite.push_back(std::string(call) + " " + std::to_string(at) + " " + std::to_string(v));
      ++at;
    }
  }
} g_Trace;

// Mesa's own entry point of that name, found past this program.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The entry points a frame's squares go through.
extern "C" {
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  static const auto next = Next<void (*)(GLfloat, GLfloat, GLfloat)>("glVertex3f");
  g_Trace.Check("glVertex3f", {x, y, z});
  g_Trace.Vertices.push_back({x, y, z});
  next(x, y, z);
}
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  static const auto next = Next<void (*)(GLfloat, GLfloat, GLfloat)>("glNormal3f");
  g_Trace.Check("glNormal3f", {x, y, z});
  next(x, y, z);
}
void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
  static const auto next = Next<void (*)(GLfloat, GLfloat, GLfloat)>("glColor3f");
  g_Trace.Check("glColor3f", {red, green, blue});
  next(red, green, blue);
}
void glTexCoord2f(GLfloat s, GLfloat t) {
  static const auto next = Next<void (*)(GLfloat, GLfloat)>("glTexCoord2f");
  g_Trace.Check("glTexCoord2f", {s, t});
  next(s, t);
}
void glMaterialfv(GLenum face, GLenum name, const GLfloat* params) {
  static const auto next = Next<void (*)(GLenum, GLenum, const GLfloat*)>("glMaterialfv");
  g_Trace.Check("glMaterialfv", {params[0], params[1], params[2], params[3]});
  next(face, name, params);
}
}

namespace {

class FrameGlTrace : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(m_Gl.Ready());
    g_Trace.Clear();
  }

  OffscreenGl m_Gl{64, 64};
};

// Whether all four corners of the particle's square are finite numbers.
bool CornersFinite(const Particle& p) {
  for (float v : {p.X - p.Size, p.X + p.Size, p.Y - p.Size, p.Y + p.Size}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST_F(FrameGlTrace, HostileSizesSendOnlyFiniteNumbersAndStillDrawTheRest) {
  struct Case {
    const char* Name;
    float MinSize, MaxSize;
    bool SomeDropped;  // some squares of every frame have a corner beyond float
  } cases[] = {
      {"opposite signs at the bound", -Bound, Bound, true},
      {"opposite signs at the bound, reversed", Bound, -Bound, true},
      {"opposite signs just inside the bound", -1.9e37f, 1.9e37f, true},
      {"a huge span from zero", 0.0f, Bound, false},
      {"both huge, the same sign", Bound, Bound, false},
      {"both huge, negative", -Bound, -Bound, false},
      {"the smallest not a number", NaN, 0.7f, false},
      {"the largest not a number", 0.2f, NaN, false},
      {"denormals", Denormal, 4 * Denormal, false},
      {"denormals of opposite sign", -Denormal, Denormal, false},
      {"ordinary", 0.2f, 0.7f, false},
  };
  constexpr int N = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SceneTest::SetUp();
    UseParticles(N);
    SaverSettings.MinParticleSize = c.MinSize;
    SaverSettings.MaxParticleSize = c.MaxSize;
    const bool guardDrawsNone = !(std::fabs(c.MinSize) <= Bound && std::fabs(c.MaxSize) <= Bound);
    for (bool lighting : {true, false}) {
      SaverSettings.UseLighting = lighting;
      g_Trace.Clear();
      ComposeFrame();
      glFinish();
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      ASSERT_TRUE(g_Trace.NonFinite.empty())
          << g_Trace.NonFinite.size() << " non-finite values, the first " << g_Trace.NonFinite.front();

      // Every particle with finite corners is drawn, and no other.
      int finite = 0;
      for (int i = 0; i < N; ++i) finite += CornersFinite(ParticleBuffer()[i]) ? 1 : 0;
      const int expected = guardDrawsNone ? 0 : finite;
      ASSERT_EQ(g_Trace.Vertices.size(), 4u * expected);
      EXPECT_EQ(g_Trace.Calls, 11L * expected);
      if (c.SomeDropped) {
        EXPECT_GT(expected, 0) << "the squares near the axis are drawn";
        EXPECT_LT(expected, N) << "the fixture needs squares beyond float";
      } else if (!guardDrawsNone) {
        EXPECT_EQ(expected, N);
      }

      // The squares are those of the buckets, corner by corner.
      std::size_t at = 0;
      for (long k = 0; k < 2L * N; ++k) {
        for (const Particle* p = DepthBucketBuffer()[k]; p != nullptr; p = p->Next, at += 4) {
          ASSERT_LT(at, g_Trace.Vertices.size());
          const TracedVertex& corner = g_Trace.Vertices[at];
          EXPECT_EQ(corner.X, p->X - p->Size);
          EXPECT_EQ(corner.Y, p->Y - p->Size);
          EXPECT_EQ(corner.Z, p->Z);
        }
      }
      EXPECT_EQ(at, g_Trace.Vertices.size());
    }
  }
}

}  // namespace

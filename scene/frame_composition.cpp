// One frame of the helix: the animation step, the centre curve, the
// particles, the depth buckets and the squares (frame_composition.h).
#include "scene/frame_composition.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "scene/helix_types.h"
#include "scene/hsv_to_rgb.h"
#include "scene/saver_settings.h"
#include "scene/scene_buffers.h"

#include "platform/win32/long_frame_close.h"

HelixAnimationRecord HelixAnimationState;

namespace {

constexpr float Pi = 3.1415927f;
constexpr float TwoPi = 6.2831855f;
constexpr float TwelfthOfRadius = 0.083333336f;  // 1/12 in single precision
constexpr float CurveRadius = 12.0f;             // radius of the last centre point
// The depth span's margin is a double: the span is formed at double precision
// from the float depth range and only then rounded to single precision.
constexpr double DepthSpanMargin = 0.1;
// Squares are drawn only while both particle sizes lie within this bound. It
// keeps the two sizes and their difference finite, so that no square's size
// comes out not a number, as an overflowing difference times particle 0's
// distance of 0 would. Sizes beyond it that would give finite corners are
// left out too. Within it, sizes of opposite sign can still overflow to an
// infinite size far from the axis: those squares alone are left out when
// they are filed (SquareIsFinite).
constexpr float LargestSafeParticleSize = 2e37f;
// The per-particle passes ask whether the frame has been abandoned once per
// this many particles: a few microseconds apart at most, and nothing
// measurable beside the work of as many particles.
constexpr long AbandonCheckStride = 4096;

// Subtracts the limit once when the value is strictly above it.
inline void WrapAt(float& value, float limit) {
  if (value > limit) value -= limit;
}

// A wanderer's step bound from its pace, truncated toward zero. A bound no
// int can hold (a speed of 0 makes it infinite) becomes 0; such a wanderer
// has no segment length and is not walked (see SetUpWanderers).
int StepBound(double bound) {
  if (!(bound >= 0.0 && bound < 2147483648.0)) return 0;
  return static_cast<int>(bound);
}

// First-frame set-up of the two wanderers from the speeds of that moment.
void SetUpWanderers() {
  HelixAnimationRecord& state = HelixAnimationState;
  state.WanderersReady = true;
  const int speedR = SaverSettings.RotationAnimationSpeed;
  const int speedD = SaverSettings.DeltaAngleAnimationSpeed;
  // The squares are formed without int overflow; for every speed whose square
  // an int holds they are the same.
  const double squareR = static_cast<double>(speedR) * speedR;
  const double squareD = static_cast<double>(speedD) * speedD;
  const double paceR = squareR > 0.0 ? 400.0 / squareR : HUGE_VAL;
  // Rounded to float here: at speed 100 this makes the bounds 11 and 179.
  const float paceD = squareD > 0.0 ? static_cast<float>(600.0 / squareD) : HUGE_VALF;
  // Without a finite pace the angle is held exactly: walking segments of no
  // length would still move it by the rounding of their set-up.
  state.RotationHeld = !std::isfinite(paceR);
  state.DeltaAngleHeld = !std::isfinite(paceD);
  state.RotationWanderer.Init(0.0f, 360.0f, StepBound(200.0 * paceR), StepBound(3000.0 * paceR));
  state.DeltaAngleWanderer.Init(0.0f, TwoPi, StepBound(200.0 * paceD), StepBound(3000.0 * paceD));
  state.RotationWanderer.SetStepped(static_cast<float>(speedR) * 0.17536f);
  state.DeltaAngleWanderer.SetStepped(static_cast<float>(speedD) * 0.013733f);
  state.RotationWanderer.SetValue(SaverSettings.Rotation);
  state.DeltaAngleWanderer.SetValue(SaverSettings.DeltaAngle);
  state.PrevAnimateRotation = SaverSettings.AnimateRotation;
  state.PrevAnimateDeltaAngle = SaverSettings.AnimateDeltaAngle;
}

// Drives an animated angle from its wanderer while its switch is on; a switch
// just turned on re-seeds the wanderer from the angle instead. A held angle
// keeps its value.
void FollowWanderer(bool animate, bool& previous, bool held, CWanderValue& wanderer, float& angle) {
  if (animate) {
    if (previous) {
      if (!held) angle = wanderer.Advance(true);
    } else {
      wanderer.SetValue(angle);
    }
  }
  previous = animate;
}

// The index that ends the stretch of at most AbandonCheckStride indices from
// `start`, or `end` when that comes first.
inline long StretchEnd(long start, long end) { return std::min(end, start + AbandonCheckStride); }

// The N + 1 points of the centre curve (none when n is below 0). False when
// the frame was abandoned on the way.
bool BuildCentreCurve(HelixPoint* points, int n, float radiusStep, float angleStep) {
  float radius = 0.0f;
  float angle = 0.0f;
  const long count = static_cast<long>(n) + 1;
  for (long start = 0; start < count; start = StretchEnd(start, count)) {
    if (FrameAbandoned()) return false;
    for (long i = start, end = StretchEnd(start, count); i < end; ++i) {
      points[i].X = radius * std::cos(angle);
      points[i].Y = radius * std::sin(angle);
      radius += radiusStep;
      angle += angleStep;
      WrapAt(angle, TwoPi);
    }
  }
  return true;
}

// Per-frame inputs of the particle pass.
struct CoilParameters {
  float Hue0;
  float Phase0;
  float HueStep;
  float PhaseStep;
  float CoilStep;
  float CosCamera;
  float SinCamera;
  float MinSize;
  float SizeSpan;
};

// Builds the n particles around the centre curve and returns the depth
// range. False when the frame was abandoned on the way.
bool BuildParticles(Particle* particles, const HelixPoint* points, int n, const CoilParameters& c, float& zMin,
                    float& zMax) {
  float coil = 0.0f;
  float hue = c.Hue0;
  float phase = c.Phase0;
  float lo = zMin;
  float hi = zMax;
  for (long start = 0; start < n; start = StretchEnd(start, n)) {
    if (FrameAbandoned()) return false;
    for (long i = start, end = StretchEnd(start, n); i < end; ++i) {
      const HelixPoint point = points[i];
      float tx = 1.0f;
      float ty = 0.0f;
      if (i > 0) {
        const float dx = points[i + 1].X - points[i - 1].X;
        const float dy = points[i + 1].Y - points[i - 1].Y;
        const float length = std::sqrt(dx * dx + dy * dy);
        tx = dx / length;
        ty = dy / length;
      }
      const float a = coil * std::sin(phase);
      const float b = coil * std::cos(phase);
      const float sideX = -a * ty;
      const float sideY = a * tx;
      const float lateral = point.Y + sideY;
      Particle& p = particles[i];
      p.X = point.X + sideX;
      p.Y = lateral * c.CosCamera - b * c.SinCamera;
      p.Z = b * c.CosCamera + lateral * c.SinCamera;
      p.NormalX = sideX;
      p.NormalY = sideY * c.CosCamera - b * c.SinCamera;
      p.NormalZ = b * c.CosCamera + sideY * c.SinCamera;
      if (p.Z > hi) hi = p.Z;
      if (p.Z < lo) lo = p.Z;
      p.Hue = hue;
      p.Size = c.MinSize + c.SizeSpan * std::sqrt(p.X * p.X + p.Y * p.Y) * TwelfthOfRadius;
      p.Next = nullptr;
      hue += c.HueStep;
      phase += c.PhaseStep;
      coil += c.CoilStep;
      WrapAt(hue, 360.0f);
      WrapAt(phase, TwoPi);
    }
  }
  zMin = lo;
  zMax = hi;
  return true;
}

// Whether all four corners of the particle's square are finite. |X| + |Size|
// is the largest magnitude among X - Size and X + Size, and rounding keeps
// that order, so one sum per axis tells (and a size that is not a number
// fails it too).
inline bool SquareIsFinite(const Particle& p) {
  const float reach = std::fabs(p.Size);
  return std::isfinite(std::fabs(p.X) + reach) && std::isfinite(std::fabs(p.Y) + reach);
}

// Empties the 2n buckets and files the particles into them by depth, far
// (bucket 0) to near. A particle whose depth gives no bucket index, or
// whose square has a corner that is not finite, is left out; so is every
// particle when the squares cannot be drawn. False when the frame was
// abandoned on the way: the buckets may then hold only some particles.
bool FileIntoBuckets(DepthBucket* heads, Particle* particles, int n, float zMin, float zMax, bool drawable) {
  std::fill(heads, heads + 2 * static_cast<long>(n), nullptr);
  if (!drawable) return true;
  const float span = static_cast<float>(static_cast<double>(zMax - zMin) + DepthSpanMargin);
  const float bucketCount = 2.0f * static_cast<float>(n);
  // Filing from the last particle to the first and putting each at the front
  // of its list leaves every list in index order, as appending in index order
  // would, without a tail per bucket.
  for (long stop = n; stop > 0; stop -= std::min(stop, AbandonCheckStride)) {
    if (FrameAbandoned()) return false;
    for (long i = stop - 1, end = stop - std::min(stop, AbandonCheckStride); i >= end; --i) {
      const float position = (particles[i].Z - zMin) * bucketCount / span;
      if (!(position >= 0.0f && position < bucketCount) || !SquareIsFinite(particles[i])) continue;
      DepthBucket& head = heads[static_cast<long>(position)];
      particles[i].Next = head;
      head = &particles[i];
    }
  }
  return true;
}

}  // namespace

HelixFrame BuildHelixFrame() {
  SaverSettingsRecord& settings = SaverSettings;
  HelixAnimationRecord& state = HelixAnimationState;
  // Never more particles than the buffers were sized for.
  const int n = std::min(settings.NumParticles, SceneBufferCount());
  const bool hasParticles = n > 0;

  CoilParameters coil;
  coil.Hue0 = state.ColorPhase;
  coil.Phase0 = state.ParticlePhase;
  coil.HueStep = hasParticles ? 360.0f / static_cast<float>(n) : 0.0f;

  if (settings.AnimateColor) state.ColorPhase += static_cast<float>(settings.ColorAnimationSpeed) * 0.4f;
  if (settings.AnimateParticle) state.ParticlePhase += static_cast<float>(settings.ParticleAnimationSpeed) * 0.01f;

  if (!state.WanderersReady) SetUpWanderers();
  FollowWanderer(settings.AnimateRotation, state.PrevAnimateRotation, state.RotationHeld, state.RotationWanderer,
                 settings.Rotation);
  FollowWanderer(settings.AnimateDeltaAngle, state.PrevAnimateDeltaAngle, state.DeltaAngleHeld,
                 state.DeltaAngleWanderer, settings.DeltaAngle);

  if (settings.AnimateCameraAngle) {
    settings.CameraAngle += static_cast<float>(settings.CameraAngleAnimationSpeed) * 0.001f;
  }
  WrapAt(settings.CameraAngle, TwoPi);

  coil.CoilStep = hasParticles ? Pi / static_cast<float>(n) : 0.0f;

  // Only the settings fields are wrapped; the wanderers keep their own values.
  WrapAt(settings.Rotation, 360.0f);
  WrapAt(state.ColorPhase, 360.0f);
  WrapAt(state.ParticlePhase, TwoPi);
  WrapAt(settings.DeltaAngle, TwoPi);

  const float radiusStep = hasParticles ? CurveRadius / static_cast<float>(n) : 0.0f;
  const float angleStep = settings.Rotation * DegreesToRadians;
  // A frame abandoned from here on has its animation step, and no squares.
  const HelixFrame abandoned{0, 9999.0f, -9999.0f};
  if (n >= 0 && !BuildCentreCurve(HelixPointBuffer(), n, radiusStep, angleStep)) return abandoned;

  HelixFrame frame{n > 0 ? n : 0, 9999.0f, -9999.0f};
  if (!hasParticles) return frame;

  coil.PhaseStep = settings.DeltaAngle;
  coil.CosCamera = std::cos(settings.CameraAngle);
  coil.SinCamera = std::sin(settings.CameraAngle);
  coil.MinSize = settings.MinParticleSize;
  coil.SizeSpan = settings.MaxParticleSize - settings.MinParticleSize;
  if (!BuildParticles(ParticleBuffer(), HelixPointBuffer(), n, coil, frame.ZMin, frame.ZMax)) return abandoned;

  // A size beyond the bound, or not a number, leaves every square out.
  const bool sizesDrawable = std::fabs(settings.MinParticleSize) <= LargestSafeParticleSize &&
                             std::fabs(settings.MaxParticleSize) <= LargestSafeParticleSize;
  if (!FileIntoBuckets(DepthBucketBuffer(), ParticleBuffer(), n, frame.ZMin, frame.ZMax, sizesDrawable)) {
    return abandoned;
  }
  return frame;
}

namespace {

// One particle's square, inside glBegin(GL_QUADS): its colour (by depth
// for ChromaDepth, from zMin over depthRange), normal and four corners.
void EmitSquare(const Particle& p, bool chromaDepth, float zMin, float depthRange) {
  float hue = p.Hue;
  if (chromaDepth) {
    // Blue-violet (260) at the farthest particle to red (0) at the nearest.
    hue = depthRange == 0.0f ? 0.0f : 270.0f - (p.Z - zMin) * 260.0f / depthRange - 10.0f;
  }
  GLfloat color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  HsvToRgb(hue, 1.0f, 1.0f, color[0], color[1], color[2]);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, color);
  glColor3f(color[0], color[1], color[2]);
  glNormal3f(p.NormalX, p.NormalY, p.NormalZ);
  const float left = p.X - p.Size;
  const float right = p.X + p.Size;
  const float bottom = p.Y - p.Size;
  const float top = p.Y + p.Size;
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(left, bottom, p.Z);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(left, top, p.Z);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(right, top, p.Z);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(right, bottom, p.Z);
}

}  // namespace

// An abandoned frame stops between two squares; the pair still ends.
void EmitHelixFrame(const HelixFrame& frame) {
  if (SaverSettings.UseLighting) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  const bool chromaDepth = SaverSettings.ChromaDepthMode;
  const float zMin = frame.ZMin;
  const float depthRange = frame.ZMax - frame.ZMin;
  const DepthBucket* heads = DepthBucketBuffer();
  const long bucketCount = 2 * static_cast<long>(frame.Count);
  long untilCheck = AbandonCheckStride;

  glBegin(GL_QUADS);
  for (long k = 0; k < bucketCount; ++k) {
    for (const Particle* p = heads[k]; p != nullptr; p = p->Next) {
      if (--untilCheck == 0) {
        if (FrameAbandoned()) {
          glEnd();
          return;
        }
        untilCheck = AbandonCheckStride;
      }
      EmitSquare(*p, chromaDepth, zMin, depthRange);
    }
  }
  glEnd();
}

void ComposeFrame() { EmitHelixFrame(BuildHelixFrame()); }

// The frame without GL: animation step, centre curve, particles and depth
// buckets, checked against an independent double-precision model.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "scene_fixture.h"

namespace {

// The double pi serves the geometry of the model, while the float two pi is the limit at which
// running angles wrap. The model must wrap at that same float, or one angle near the limit could
// wrap here and not in the scene.
constexpr double PiD = 3.14159265358979323846;
constexpr float TwoPiF = 6.2831855f;
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Turns every animation off, so that a frame draws exactly the settings.
void FreezeAnimation() {
  // These flags stop the per-frame steps only. Wrapping still runs with all of them off, so an
  // angle set above its limit changes even in a frozen frame.
  SaverSettings.AnimateRotation = false;
  SaverSettings.AnimateDeltaAngle = false;
  SaverSettings.AnimateColor = false;
  SaverSettings.AnimateParticle = false;
  SaverSettings.AnimateCameraAngle = false;
}

// The particles in the order the emission visits them: bucket 0 up, each
// list in its order. Fails the test on a list that does not end.
std::vector<const Particle*> EmissionOrder(int n) {
  std::vector<const Particle*> order;
  // There are two buckets per particle, so the walk covers 2n heads. A count of zero or less gives
  // an empty order.
  for (long k = 0; k < 2L * n; ++k) {
    for (const Particle* p = DepthBucketBuffer()[k]; p != nullptr; p = p->Next) {
      order.push_back(p);
      // A list that loops back on itself would otherwise be followed for ever. Stopping at n + 1
      // entries also leaves the returned size wrong, so a caller's size check fails as well.
      if (order.size() > static_cast<size_t>(n)) {
        ADD_FAILURE() << "bucket lists hold more entries than particles";
        return order;
      }
    }
  }
  return order;
}

// Pointer subtraction is defined only inside one array, so p has to point into ParticleBuffer, as
// the bucket entries do.
int IndexOf(const Particle* p) { return static_cast<int>(p - ParticleBuffer()); }

struct ModelParticle {
  double X, Y, Z, NormalX, NormalY, NormalZ, Hue, Size;
};

// Rotation is in degrees per curve point and ColorPhase in degrees of hue. The other angles are in
// radians, with DeltaAngle added to the coil phase once per particle.
struct HelixInputs {
  int N;
  double Rotation, DeltaAngle, CameraAngle, ColorPhase, ParticlePhase, MinSize, MaxSize;
};

// The helix as its geometry defines it, at double precision. The running
// sums are carried in single precision and wrapped as the scene carries them,
// since their rounding decides where a long helix ends up.
std::vector<ModelParticle> ModelHelix(const HelixInputs& in) {
  // N particles need N + 1 centre points, because the tangent at particle i reaches to point i +
  // 1.
  std::vector<double> px(in.N + 1), py(in.N + 1);
  const float angleStep = static_cast<float>(in.Rotation) * 0.017453292f;
  float angle = 0;
  for (int i = 0; i <= in.N; ++i) {
    // The radius grows evenly from 0 at the first point to 12 at point N.
    const double r = 12.0 * i / in.N;
    px[i] = r * std::cos(double(angle));
    py[i] = r * std::sin(double(angle));
    angle += angleStep;
    // One turn is taken off at most, and only from above. A step of 200 degrees is about 3.49, so
    // the second sum, 6.98, becomes 0.70, while a negative rotation runs on downwards unwrapped.
    if (angle > TwoPiF) angle -= TwoPiF;
  }
  std::vector<ModelParticle> out(in.N);
  float phase = static_cast<float>(in.ParticlePhase);
  float hue = static_cast<float>(in.ColorPhase);
  for (int i = 0; i < in.N; ++i) {
    // Particle 0 has no point before it. Any unit tangent would do, since its coil radius below is
    // 0 and cancels the direction.
    double tx = 1, ty = 0;
    if (i > 0) {
      // The tangent runs between the two neighbours, not from the point itself. With N 2 and
      // rotation 90 the points are (0,0), (0,6) and (-12,0), so particle 1 gets (-12,0) scaled to
      // (-1,0).
      const double dx = px[i + 1] - px[i - 1], dy = py[i + 1] - py[i - 1];
      tx = dx / std::hypot(dx, dy);
      ty = dy / std::hypot(dx, dy);
    }
    // The coil radius widens from 0 towards pi and never reaches it: the last particle has (N - 1)
    // / N of pi, which is pi / 2 for N 2.
    const double w = i * PiD / in.N;
    // The coil offset is split in two: a lies in the plane of the curve, at right angles to the
    // tangent, and b stands out of that plane.
    const double a = w * std::sin(double(phase)), b = w * std::cos(double(phase));
    const double c = in.CameraAngle;
    ModelParticle& m = out[i];
    // The in-plane offset goes along (-ty, tx). The sum is then turned about the X axis by the
    // camera angle, which is why X has no camera term.
    m.X = px[i] - a * ty;
    m.Y = (py[i] + a * tx) * std::cos(c) - b * std::sin(c);
    m.Z = b * std::cos(c) + (py[i] + a * tx) * std::sin(c);
    // The normal is the coil offset alone, turned like the position but without the centre point.
    // It is not of unit length: its length is the coil radius w.
    m.NormalX = -a * ty;
    m.NormalY = a * tx * std::cos(c) - b * std::sin(c);
    m.NormalZ = b * std::cos(c) + a * tx * std::sin(c);
    m.Hue = hue;
    // Size is linear in the distance from the origin in X and Y after the camera turn. MaxSize
    // belongs to distance 12, and the coil can carry a particle beyond that, so the size may pass
    // MaxSize.
    m.Size = in.MinSize + (in.MaxSize - in.MinSize) * std::hypot(m.X, m.Y) / 12.0;
    phase += static_cast<float>(in.DeltaAngle);
    if (phase > TwoPiF) phase -= TwoPiF;
    // The hue circle is shared out evenly over the particles. With N 3 and a phase of 350 the hues
    // are 350, 110 (470 wrapped) and 230.
    hue += 360.0f / in.N;
    if (hue > 360.0f) hue -= 360.0f;
  }
  return out;
}

// The narrowing casts match those in ModelHelix, so both sides start their running sums from
// identical floats. N is not set here: UseParticles has to do that.
void ApplyInputs(const HelixInputs& in) {
  SaverSettings.Rotation = static_cast<float>(in.Rotation);
  SaverSettings.DeltaAngle = static_cast<float>(in.DeltaAngle);
  SaverSettings.CameraAngle = static_cast<float>(in.CameraAngle);
  SaverSettings.MinParticleSize = static_cast<float>(in.MinSize);
  SaverSettings.MaxParticleSize = static_cast<float>(in.MaxSize);
  HelixAnimationState.ColorPhase = static_cast<float>(in.ColorPhase);
  HelixAnimationState.ParticlePhase = static_cast<float>(in.ParticlePhase);
}

using FrameGeometry = SceneTest;

// Animation is frozen and each input lies within its wrap limit, so the frame draws exactly the
// numbers handed to the model. The cases include negative angles and a MinSize above MaxSize.
TEST_F(FrameGeometry, ParticlesFollowTheHelixModel) {
  const HelixInputs cases[] = {
      {2, 90, 1.0, 0.0, 0, 0.3, 0.2, 0.7},  // the last particle looks from point 0 to point 2
      {3, 200, 2.5, 3.0, 350, 6.0, 0.5, 0.1},      {7, 30, 0.7, 0.4, 10, 1.0, 0.2, 0.7},
      {100, 3.7, 0.05, 1.2, 200, 2.0, 0.2, 0.7},   {1000, 1.3, 0.6, 5.5, 0, 0, 0.2, 0.7},
      {1000, -20, -0.3, -2.0, 100, 4.0, 1.0, 0.0},
  };
  for (const HelixInputs& in : cases) {
    SCOPED_TRACE(testing::Message() << "N " << in.N << " rotation " << in.Rotation);
    // GoogleTest has already called SetUp once before the body. Calling it again for each case
    // gives every row the fixture's starting state instead of what the previous row left.
    SetUp();
    FreezeAnimation();
    UseParticles(in.N);
    ApplyInputs(in);
    const HelixFrame frame = BuildHelixFrame();
    ASSERT_EQ(frame.Count, in.N);
    const std::vector<ModelParticle> model = ModelHelix(in);
    // The allowance grows with the length of the sum: about 0.0002 for N 2 and 0.0012 for N 1000.
    const double tolerance = 2e-4 + 1e-6 * in.N;  // the radius is a running sum too
    double zMin = 1e9, zMax = -1e9;
    for (int i = 0; i < in.N; ++i) {
      const Particle& p = ParticleBuffer()[i];
      const ModelParticle& m = model[i];
      SCOPED_TRACE(i);
      EXPECT_NEAR(p.X, m.X, tolerance);
      EXPECT_NEAR(p.Y, m.Y, tolerance);
      EXPECT_NEAR(p.Z, m.Z, tolerance);
      EXPECT_NEAR(p.NormalX, m.NormalX, tolerance);
      EXPECT_NEAR(p.NormalY, m.NormalY, tolerance);
      EXPECT_NEAR(p.NormalZ, m.NormalZ, tolerance);
      // Hue is compared exactly, unlike the rest, because the model adds and wraps it with the
      // same float operations.
      EXPECT_EQ(p.Hue, m.Hue);
      EXPECT_NEAR(p.Size, m.Size, tolerance);
      zMin = std::min(zMin, double(p.Z));
      zMax = std::max(zMax, double(p.Z));
    }
    // The frame's range must be the depth of actual particles, so the comparison is exact.
    // Widening a float to double loses nothing.
    EXPECT_EQ(frame.ZMin, zMin);
    EXPECT_EQ(frame.ZMax, zMax);
    TearDown();
  }
}

// At index 0 both the curve radius and the coil radius are 0, so camera angle and phase have
// nothing to act on. The animation stays on here to show that no step of it moves this particle.
TEST_F(FrameGeometry, ParticleZeroSitsAtTheOriginWithTheSmallestSize) {
  struct Case {
    int N;
    float Camera, Phase, DeltaAngle;
  } cases[] = {{1, 0, 0, 0}, {2, 1.0f, 2.0f, 0.5f}, {5, 3.0f, 6.0f, 2.0f}, {1000, 5.9f, 4.4f, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    SetUp();
    UseParticles(c.N);
    SaverSettings.CameraAngle = c.Camera;
    SaverSettings.DeltaAngle = c.DeltaAngle;
    HelixAnimationState.ParticlePhase = c.Phase;
    SaverSettings.MinParticleSize = 0.35f;
    BuildHelixFrame();
    const Particle& p = ParticleBuffer()[0];
    EXPECT_EQ(p.X, 0.0f);
    EXPECT_EQ(p.Y, 0.0f);
    EXPECT_EQ(p.Z, 0.0f);
    EXPECT_EQ(p.NormalX, 0.0f);
    EXPECT_EQ(p.NormalY, 0.0f);
    EXPECT_EQ(p.NormalZ, 0.0f);
    // Distance 0 removes the whole size range from the formula, which leaves exactly the smallest
    // size.
    EXPECT_EQ(p.Size, 0.35f);
    TearDown();
  }
}

// With one particle the depth range is 0, so a bucket number cannot come from dividing by the
// range. Both of its two buckets are checked, the second for being empty.
TEST_F(FrameGeometry, OneParticleFillsBucketZero) {
  UseParticles(1);
  HelixAnimationState.ColorPhase = 77.0f;
  const HelixFrame frame = BuildHelixFrame();
  EXPECT_EQ(frame.Count, 1);
  EXPECT_EQ(frame.ZMin, 0.0f);
  EXPECT_EQ(frame.ZMax, 0.0f);
  EXPECT_EQ(DepthBucketBuffer()[0], &ParticleBuffer()[0]);
  EXPECT_EQ(DepthBucketBuffer()[1], nullptr);
  EXPECT_EQ(ParticleBuffer()[0].Next, nullptr);
  EXPECT_EQ(ParticleBuffer()[0].Hue, 77.0f);  // the phase before this frame's step
  EXPECT_FLOAT_EQ(HelixAnimationState.ColorPhase, 77.4f);
}

// Having nothing to draw must not stop time: phases, camera and wanderer advance as in a full
// frame. The expected values count on SetUp starting each of them at 0.
TEST_F(FrameGeometry, NoParticlesStillAdvanceTheAnimation) {
  struct Case {
    int N;
    bool CentrePointWritten;
  } cases[] = {{0, true}, {-1, false}, {-1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    SetUp();
    UseParticles(c.N);
    // The marker shows whether point 0 was written. A count of 0 still has the one point i = 0,
    // while a negative count has none. The point buffer needs room for this entry even then.
    HelixPointBuffer()[0] = {5.0f, 5.0f};
    const HelixFrame frame = BuildHelixFrame();
    EXPECT_EQ(frame.Count, 0);
    if (c.CentrePointWritten) {
      EXPECT_EQ(HelixPointBuffer()[0].X, 0.0f);
      EXPECT_EQ(HelixPointBuffer()[0].Y, 0.0f);
    } else {
      EXPECT_EQ(HelixPointBuffer()[0].X, 5.0f);
    }
    EXPECT_FLOAT_EQ(HelixAnimationState.ColorPhase, 0.4f);
    EXPECT_FLOAT_EQ(HelixAnimationState.ParticlePhase, 0.01f);
    EXPECT_FLOAT_EQ(SaverSettings.CameraAngle, 0.001f);
    EXPECT_GT(SaverSettings.Rotation, 0.0f);  // the wanderer took its first step
    EXPECT_EQ(HelixAnimationState.RotationWanderer.Segment.StepIndex, 1);
    TearDown();
  }
}

// The setting is raised without resizing the buffers. The frame has to clamp to 10 and also space
// the curve for 10: a radius step of 12 / 1000 instead of 12 / 10 would change every position
// after the first.
TEST_F(FrameGeometry, CountBeyondTheBuffersDrawsWhatTheyHold) {
  FreezeAnimation();
  SaverSettings.Rotation = 17.0f;
  SaverSettings.DeltaAngle = 0.4f;
  UseParticles(10);
  BuildHelixFrame();
  // A copy is needed, because the next frame writes its results into the same buffer.
  const std::vector<Particle> sized(ParticleBuffer(), ParticleBuffer() + 10);
  SaverSettings.NumParticles = 1000;
  const HelixFrame frame = BuildHelixFrame();
  EXPECT_EQ(frame.Count, 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ParticleBuffer()[i].X, sized[i].X);
    EXPECT_EQ(ParticleBuffer()[i].Z, sized[i].Z);
  }
  EXPECT_EQ(EmissionOrder(10).size(), 10u);
}

// Each frame takes off at most one turn, and only when the value is strictly above the limit.
// Camera angle 20 thus becomes 13.72 and then 7.43, still above two pi after two frames, and
// negative values are left alone.
TEST_F(FrameGeometry, AnglesWrapOnlyAboveTheirLimits) {
  struct Case {
    const char* Name;
    // This points into a global record, so the address stays good while SetUp runs between the
    // cases.
    float* Field;
    float Start;
    float AfterFirst;
    float AfterSecond;
  } cases[] = {
      {"Rotation at 360 stays", &SaverSettings.Rotation, 360.0f, 360.0f, 360.0f},
      {"Rotation above 360", &SaverSettings.Rotation, 360.5f, 0.5f, 0.5f},
      {"Rotation 1000", &SaverSettings.Rotation, 1000.0f, 640.0f, 280.0f},
      {"negative Rotation", &SaverSettings.Rotation, -1000.0f, -1000.0f, -1000.0f},
      {"DeltaAngle -1 radian", &SaverSettings.DeltaAngle, -1.0f, -1.0f, -1.0f},
      {"DeltaAngle at 2pi stays", &SaverSettings.DeltaAngle, TwoPiF, TwoPiF, TwoPiF},
      {"DeltaAngle above 2pi", &SaverSettings.DeltaAngle, 7.0f, 7.0f - TwoPiF, 7.0f - TwoPiF},
      {"CameraAngle at 2pi stays", &SaverSettings.CameraAngle, TwoPiF, TwoPiF, TwoPiF},
      {"CameraAngle 20", &SaverSettings.CameraAngle, 20.0f, 20.0f - TwoPiF, 20.0f - 2 * TwoPiF},
      {"ColorPhase at 360 stays", &HelixAnimationState.ColorPhase, 360.0f, 360.0f, 360.0f},
      {"ColorPhase 900", &HelixAnimationState.ColorPhase, 900.0f, 540.0f, 180.0f},
      {"ParticlePhase at 2pi stays", &HelixAnimationState.ParticlePhase, TwoPiF, TwoPiF, TwoPiF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    FreezeAnimation();
    UseParticles(50);
    *c.Field = c.Start;
    BuildHelixFrame();
    EXPECT_FLOAT_EQ(*c.Field, c.AfterFirst);
    BuildHelixFrame();
    EXPECT_FLOAT_EQ(*c.Field, c.AfterSecond);
    TearDown();
  }
}

TEST_F(FrameGeometry, RotationOf1000SettlesAt280WithAnimationOff) {
  FreezeAnimation();
  UseParticles(20);
  SaverSettings.Rotation = 1000.0f;
  // Whole numbers of this size are exact in float, so the test can ask for equality. At 280 the
  // value is no longer above 360 and stays put.
  const float expected[] = {640.0f, 280.0f, 280.0f, 280.0f};
  for (float e : expected) {
    BuildHelixFrame();
    EXPECT_EQ(SaverSettings.Rotation, e);
  }
}

// Particles are coloured before the phase is stepped, so a step shows in the hues one frame later.
// Speed 100 moves the phase from 100 to 140, still under 360, so no wrap disturbs the exact
// comparisons.
TEST_F(FrameGeometry, PhasesAdvanceBySpeedPerFrameAndHuesUseTheOldPhase) {
  struct Case {
    int Speed;
  } cases[] = {{1}, {7}, {100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Speed);
    SetUp();
    UseParticles(40);
    SaverSettings.AnimateRotation = false;
    SaverSettings.ColorAnimationSpeed = c.Speed;
    SaverSettings.ParticleAnimationSpeed = c.Speed;
    SaverSettings.CameraAngleAnimationSpeed = c.Speed;
    HelixAnimationState.ColorPhase = 100.0f;
    BuildHelixFrame();
    EXPECT_EQ(ParticleBuffer()[0].Hue, 100.0f);
    EXPECT_EQ(HelixAnimationState.ColorPhase, 100.0f + c.Speed * 0.4f);
    EXPECT_EQ(HelixAnimationState.ParticlePhase, c.Speed * 0.01f);
    EXPECT_EQ(SaverSettings.CameraAngle, c.Speed * 0.001f);
    const float hueAfterOne = HelixAnimationState.ColorPhase;
    BuildHelixFrame();
    EXPECT_EQ(ParticleBuffer()[0].Hue, hueAfterOne);
    TearDown();
  }
}

// Only the colour is frozen; whatever else moves must not touch the hues. Nine particles lie 40
// degrees apart, so from 300 the last one gets 300 + 320 - 360 = 260.
TEST_F(FrameGeometry, FrozenColourRepeatsFromFrameToFrame) {
  UseParticles(9);
  SaverSettings.AnimateColor = false;
  HelixAnimationState.ColorPhase = 300.0f;
  BuildHelixFrame();
  std::vector<float> hues;
  for (int i = 0; i < 9; ++i) hues.push_back(ParticleBuffer()[i].Hue);
  for (int frame = 0; frame < 3; ++frame) {
    BuildHelixFrame();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ParticleBuffer()[i].Hue, hues[i]);
  }
  EXPECT_NEAR(hues[1], 340.0f, 1e-4);
  EXPECT_NEAR(hues[2], 20.0f, 1e-4);  // 380 wrapped
  EXPECT_NEAR(hues[8], 260.0f, 1e-3);
}

// Member pointers let one test body serve both wandering angles. The three in a row must belong to
// the same angle, or a test would switch one and watch another.
struct SwitchCase {
  const char* Name;
  bool SaverSettingsRecord::*Switch;
  float SaverSettingsRecord::*Angle;
  CWanderValue HelixAnimationRecord::*Wanderer;
};

const SwitchCase SwitchCases[] = {
    {"Rotation", &SaverSettingsRecord::AnimateRotation, &SaverSettingsRecord::Rotation,
     &HelixAnimationRecord::RotationWanderer},
    {"DeltaAngle", &SaverSettingsRecord::AnimateDeltaAngle, &SaverSettingsRecord::DeltaAngle,
     &HelixAnimationRecord::DeltaAngleWanderer},
};

// The first frame both seeds the wanderer from the current angle and takes a step, so the start
// value itself is never the one left after that frame.
TEST_F(FrameGeometry, FirstFrameWithTheSwitchOnAlreadyAdvances) {
  for (const SwitchCase& c : SwitchCases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    UseParticles(30);
    SaverSettings.*c.Switch = true;
    SaverSettings.*c.Angle = 2.0f;
    BuildHelixFrame();
    const CWanderValue& w = HelixAnimationState.*c.Wanderer;
    EXPECT_TRUE(HelixAnimationState.WanderersReady);
    EXPECT_EQ(w.Segment.Start, 2.0f);
    EXPECT_EQ(w.Segment.StepIndex, 1);
    EXPECT_EQ(SaverSettings.*c.Angle, w.Segment.Value);
    EXPECT_NE(SaverSettings.*c.Angle, 2.0f);

    // This is the counterpart with a fresh state: with the switch off, even the first frame leaves
    // the angle untouched.
    SetUp();
    UseParticles(30);
    SaverSettings.*c.Switch = false;
    SaverSettings.*c.Angle = 2.0f;
    BuildHelixFrame();
    EXPECT_EQ(SaverSettings.*c.Angle, 2.0f);
    TearDown();
  }
}

// While the switch is off the user may set the angle, so on switching back the wanderer has to
// take up the field and drop its old value. That costs one frame without movement.
TEST_F(FrameGeometry, SwitchTurnedOnReseedsTheWandererFromTheAngle) {
  for (const SwitchCase& c : SwitchCases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    UseParticles(30);
    SaverSettings.*c.Switch = true;
    SaverSettings.RotationAnimationSpeed = 100;
    SaverSettings.DeltaAngleAnimationSpeed = 100;
    for (int i = 0; i < 5; ++i) BuildHelixFrame();
    SaverSettings.*c.Switch = false;
    // A frame has to run with the switch off, otherwise the scene never sees the change from off
    // to on.
    BuildHelixFrame();
    // This is a copy, not a reference like w below, so it keeps the value from before the reseed.
    const CWanderValue parked = HelixAnimationState.*c.Wanderer;
    SaverSettings.*c.Angle = 3.0f;
    SaverSettings.*c.Switch = true;
    BuildHelixFrame();
    const CWanderValue& w = HelixAnimationState.*c.Wanderer;
    EXPECT_EQ(SaverSettings.*c.Angle, 3.0f);  // kept this frame
    EXPECT_EQ(w.Segment.Value, 3.0f);
    // The reseeded segment counts as finished, which makes the next frame begin a new one at 3.
    EXPECT_TRUE(w.Segment.IsDone());
    EXPECT_NE(parked.Segment.Value, 3.0f);
    BuildHelixFrame();
    EXPECT_EQ(w.Segment.Start, 3.0f);  // resumed from the field, not its own value
    EXPECT_NE(SaverSettings.*c.Angle, 3.0f);
    // One step at speed 100 is at most 17.536 for the rotation. The delta angle's step of 1.3733
    // falls within the same bound.
    EXPECT_NEAR(SaverSettings.*c.Angle, 3.0f, 100 * 0.17536f);
    TearDown();
  }
}

// The step grows with the speed, and the segment lengths shrink with its square: 80000 steps at
// speed 1, 800 at 10, 8 at 100. A negative speed keeps its sign in the step but not in the
// lengths, and at 1000000 the lengths fall below 1 and become 0.
TEST_F(FrameGeometry, WandererBoundsComeFromTheSpeedsOfTheFirstFrame) {
  struct Case {
    int Speed;
    int RotationMin, RotationMax;
    float RotationStep;
    int DeltaMin, DeltaMax;
    float DeltaStep;
  } cases[] = {
      {1, 80000, 1200000, 0.17536f, 120000, 1800000, 0.013733f},
      {10, 800, 12000, 10 * 0.17536f, 1200, 18000, 10 * 0.013733f},
      {100, 8, 120, 100 * 0.17536f, 11, 179, 100 * 0.013733f},
      {-100, 8, 120, -100 * 0.17536f, 11, 179, -100 * 0.013733f},
      {0, 0, 0, 0.0f, 0, 0, 0.0f},
      {1000000, 0, 0, 1000000 * 0.17536f, 0, 0, 1000000 * 0.013733f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Speed);
    SetUp();
    UseParticles(10);
    SaverSettings.RotationAnimationSpeed = c.Speed;
    SaverSettings.DeltaAngleAnimationSpeed = c.Speed;
    BuildHelixFrame();
    SaverSettings.RotationAnimationSpeed = 50;  // read at the first frame only
    SaverSettings.DeltaAngleAnimationSpeed = 50;
    BuildHelixFrame();
    const CWanderValue& r = HelixAnimationState.RotationWanderer;
    const CWanderValue& d = HelixAnimationState.DeltaAngleWanderer;
    EXPECT_EQ(r.Min, 0.0f);
    EXPECT_EQ(r.Max, 360.0f);
    EXPECT_EQ(r.MinSteps, c.RotationMin);
    EXPECT_EQ(r.MaxSteps, c.RotationMax);
    EXPECT_TRUE(r.Stepped);
    EXPECT_EQ(r.StepSize, c.RotationStep);
    EXPECT_EQ(d.Max, TwoPiF);
    EXPECT_EQ(d.MinSteps, c.DeltaMin);
    EXPECT_EQ(d.MaxSteps, c.DeltaMax);
    EXPECT_EQ(d.StepSize, c.DeltaStep);
    TearDown();
  }
}

// Order is guaranteed between buckets only: every depth in a later bucket is greater than all
// depths before it. Inside a bucket the index decides, so neighbours there may be out of depth
// order.
TEST_F(FrameGeometry, BucketsRunFarToNearAndKeepIndexOrderInside) {
  UseParticles(1000);
  SaverSettings.AnimateDeltaAngle = true;
  SaverSettings.DeltaAngle = 0.3f;
  bool sawLaterButFarther = false;
  for (int frame = 0; frame < 20; ++frame) {
    const HelixFrame f = BuildHelixFrame();
    const std::vector<const Particle*> order = EmissionOrder(1000);
    // This must stop the test before the walks below, which have no limit of their own and would
    // never leave a looping list.
    ASSERT_EQ(order.size(), 1000u);
    std::vector<bool> seen(1000, false);
    float nearestSoFar = -Inf;  // largest depth of the buckets already passed
    for (long k = 0; k < 2000; ++k) {
      float bucketMin = Inf, bucketMax = -Inf;
      int previousIndex = -1;
      float previousZ = 0;
      for (const Particle* p = DepthBucketBuffer()[k]; p != nullptr; p = p->Next) {
        const int i = IndexOf(p);
        EXPECT_FALSE(seen[i]);
        seen[i] = true;
        EXPECT_GT(i, previousIndex) << "bucket " << k;
        if (previousIndex >= 0 && p->Z < previousZ) sawLaterButFarther = true;
        previousIndex = i;
        previousZ = p->Z;
        bucketMin = std::min(bucketMin, p->Z);
        bucketMax = std::max(bucketMax, p->Z);
      }
      // Empty buckets are passed over. Taking their -Inf as the new mark would make the next
      // comparison pass whatever it held.
      if (bucketMin != Inf) {
        EXPECT_GT(bucketMin, nearestSoFar) << "bucket " << k;
        nearestSoFar = bucketMax;
      }
    }
    // Bucket 0 holds the farthest particle, though not necessarily first:
    // its list is in index order.
    bool farthestInBucketZero = false;
    for (const Particle* p = DepthBucketBuffer()[0]; p != nullptr; p = p->Next) {
      farthestInBucketZero = farthestInBucketZero || p->Z == f.ZMin;
    }
    EXPECT_TRUE(farthestInBucketZero);
  }
  // Without such a pair in some frame, sorting a bucket by depth would look the same as index
  // order and the test would prove little.
  EXPECT_TRUE(sawLaterButFarther) << "no bucket held a later particle that is farther";
}

TEST_F(FrameGeometry, EqualDepthsAllFallInBucketZero) {
  // Camera angle 0 and no coil lift: every depth is 0 when the coil phase
  // keeps B at 0.
  FreezeAnimation();
  UseParticles(8);
  // The float half pi is not exact: its cosine is about -4.4e-8, and a coil radius of up to 2.75
  // can turn that into depths near -1.2e-7. The buckets must treat so small a spread as no spread.
  HelixAnimationState.ParticlePhase = 3.1415927f / 2;  // cos p = 0 for every particle
  SaverSettings.DeltaAngle = 0;
  const HelixFrame f = BuildHelixFrame();
  EXPECT_NEAR(f.ZMax - f.ZMin, 0.0f, 1e-6f);
  const std::vector<const Particle*> order = EmissionOrder(8);
  ASSERT_EQ(order.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(IndexOf(order[i]), i);
  for (long k = 1; k < 16; ++k) EXPECT_EQ(DepthBucketBuffer()[k], nullptr);
}

// Apply is a plain function pointer, so the lambdas in the table cannot capture and work on the
// globals. AnglesStayFinite is false where the case itself puts a non-finite value in an angle,
// since subtracting a turn cannot bring it back.
struct GuardCase {
  const char* Name;
  void (*Apply)();
  int Filed;  // particles expected in the buckets each frame; -1: any
  bool AnglesStayFinite;
};

constexpr int GuardN = 200;

const GuardCase GuardCases[] = {
    {"rotation speed 0", [] { SaverSettings.RotationAnimationSpeed = 0; }, GuardN, true},
    {"delta speed 0",
     [] {
       SaverSettings.AnimateDeltaAngle = true;
       SaverSettings.DeltaAngleAnimationSpeed = 0;
     },
     GuardN, true},
    {"negative speeds",
     [] {
       SaverSettings.AnimateDeltaAngle = true;
       SaverSettings.RotationAnimationSpeed = SaverSettings.DeltaAngleAnimationSpeed = -5;
       SaverSettings.ColorAnimationSpeed = SaverSettings.ParticleAnimationSpeed = -5;
       SaverSettings.CameraAngleAnimationSpeed = -5;
     },
     GuardN, true},
    {"largest speeds",
     [] {
       SaverSettings.AnimateDeltaAngle = true;
       SaverSettings.RotationAnimationSpeed = SaverSettings.DeltaAngleAnimationSpeed = INT_MAX;
       SaverSettings.ColorAnimationSpeed = SaverSettings.ParticleAnimationSpeed = INT_MAX;
       SaverSettings.CameraAngleAnimationSpeed = INT_MAX;
     },
     -1, true},
    {"smallest speeds",
     [] {
       SaverSettings.AnimateDeltaAngle = true;
       // The square of this speed does not fit an int, and neither does its negation, so this row
       // tries the step arithmetic at its hardest end.
       SaverSettings.RotationAnimationSpeed = SaverSettings.DeltaAngleAnimationSpeed = INT_MIN;
       SaverSettings.ColorAnimationSpeed = SaverSettings.ParticleAnimationSpeed = INT_MIN;
       SaverSettings.CameraAngleAnimationSpeed = INT_MIN;
     },
     -1, true},
    {"infinite rotation", [] { SaverSettings.Rotation = Inf; }, -1, false},
    {"rotation not a number", [] { SaverSettings.Rotation = NaN; }, -1, false},
    {"frozen huge rotation",
     [] {
       SaverSettings.AnimateRotation = false;
       // At this size 360 is far below the spacing of floats. The wrap subtracts it without
       // effect, and the angle stays huge but finite.
       SaverSettings.Rotation = 3e38f;
     },
     -1, true},
    {"frozen infinite rotation",
     [] {
       SaverSettings.AnimateRotation = false;
       SaverSettings.Rotation = -Inf;
     },
     -1, false},
    // Only particle 0 keeps a finite coil phase (the phase copy).
    {"delta angle not a number", [] { SaverSettings.DeltaAngle = NaN; }, 1, false},
    {"huge delta angle", [] { SaverSettings.DeltaAngle = 1e30f; }, -1, true},
    {"infinite camera angle", [] { SaverSettings.CameraAngle = Inf; }, 0, false},
    {"infinite smallest size", [] { SaverSettings.MinParticleSize = Inf; }, 0, true},
    {"sizes whose difference overflows",
     [] {
       // Each size is finite, but their difference of 6e38 is past the float maximum of about
       // 3.4e38. No square is expected, not even particle 0, whose distance is 0.
       SaverSettings.MinParticleSize = -3e38f;
       SaverSettings.MaxParticleSize = 3e38f;
     },
     0, true},
    {"largest size not a number", [] { SaverSettings.MaxParticleSize = NaN; }, 0, true},
    // Within the bound, but the size overflows far from the axis: those
    // squares alone are left out.
    {"sizes of opposite sign at the bound",
     [] {
       // The difference of 4e37 still fits. Multiplied by the distance before the division by 12,
       // as ModelHelix writes it, it overflows once the distance passes about 8.5.
       SaverSettings.MinParticleSize = -2e37f;
       SaverSettings.MaxParticleSize = 2e37f;
     },
     -1, true},
    {"large but drawable sizes", [] { SaverSettings.MaxParticleSize = 1e30f; }, GuardN, true},
    {"huge colour phase", [] { HelixAnimationState.ColorPhase = 1e30f; }, GuardN, true},
};

// The frame may leave a particle out of the buckets but may not file one that cannot be drawn.
// Count stays at GuardN throughout, so it tells how many particles were computed, not how many
// were filed.
TEST_F(FrameGeometry, DegenerateSettingsNeverGiveNonFiniteSquares) {
  for (const GuardCase& c : GuardCases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    UseParticles(GuardN);
    c.Apply();
    // Several frames are needed because wrapped angles, phases and wanderers carry their values
    // on, so a bad number may appear only after the first.
    for (int frame = 0; frame < 6; ++frame) {
      const HelixFrame f = BuildHelixFrame();
      ASSERT_EQ(f.Count, GuardN);
      const std::vector<const Particle*> order = EmissionOrder(GuardN);
      if (c.Filed >= 0) {
        EXPECT_EQ(static_cast<int>(order.size()), c.Filed) << "frame " << frame;
      }
      for (const Particle* p : order) {
        // The corners are tested as sums, since a finite centre and a finite size can still
        // overflow when added.
        const float values[] = {p->X - p->Size, p->X + p->Size, p->Y - p->Size, p->Y + p->Size,
                                p->Z,           p->NormalX,     p->NormalY,     p->NormalZ};
        for (float v : values) ASSERT_TRUE(std::isfinite(v)) << "particle " << IndexOf(p);
      }
      if (c.AnglesStayFinite) {
        EXPECT_TRUE(std::isfinite(SaverSettings.Rotation));
        EXPECT_TRUE(std::isfinite(SaverSettings.DeltaAngle));
        EXPECT_TRUE(std::isfinite(SaverSettings.CameraAngle));
      }
    }
  }
}

// The starts include both wrap limits and values below the wanderers' minimum of 0, so holding an
// angle also means not clamping it.
TEST_F(FrameGeometry, ZeroWandererSpeedHoldsTheAngleExactly) {
  // Every frame hands back the angle it was given, bit for bit, also where a
  // walk would move it by a float step or two, and across an off and on.
  struct Case {
    const SwitchCase& Wanderer;
    float Start;
  } cases[] = {
      {SwitchCases[0], 0.0f},   {SwitchCases[0], 45.0f},  {SwitchCases[0], 5.0f},
      {SwitchCases[0], 360.0f}, {SwitchCases[0], -3.0f},  {SwitchCases[1], 0.0f},
      {SwitchCases[1], 1e-3f},  {SwitchCases[1], TwoPiF}, {SwitchCases[1], -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Wanderer.Name << " from " << c.Start);
    SetUp();
    UseParticles(20);
    SaverSettings.*c.Wanderer.Switch = true;
    SaverSettings.RotationAnimationSpeed = 0;
    SaverSettings.DeltaAngleAnimationSpeed = 0;
    SaverSettings.*c.Wanderer.Angle = c.Start;
    for (int frame = 0; frame < 3000; ++frame) {
      // The switch is off for exactly one frame, so frame 1001 goes through the reseed from the
      // field and must return the same bits too.
      if (frame == 1000) SaverSettings.*c.Wanderer.Switch = false;
      if (frame == 1001) SaverSettings.*c.Wanderer.Switch = true;
      BuildHelixFrame();
      const float angle = SaverSettings.*c.Wanderer.Angle;
      // Comparing bits also tells 0 from -0, which == treats as equal.
      if (std::bit_cast<unsigned>(angle) != std::bit_cast<unsigned>(c.Start)) {
        ADD_FAILURE() << "frame " << frame << " gives " << angle;
        // One report per case is enough; a drifting angle would otherwise fail in each remaining
        // frame.
        break;
      }
    }
    TearDown();
  }
}

// Only speed 0 may hold the angle. At 5000 the segment lengths also come to 0, since 80000 /
// 25000000 is below 1, so a test for zero lengths instead of zero speed would wrongly stop it.
TEST_F(FrameGeometry, EveryOtherWandererSpeedStillMovesTheAngle) {
  for (const SwitchCase& w : SwitchCases) {
    for (int speed : {1, 100, -5, 5000, INT_MIN}) {
      SCOPED_TRACE(testing::Message() << w.Name << " at speed " << speed);
      SetUp();
      UseParticles(20);
      SaverSettings.*w.Switch = true;
      SaverSettings.RotationAnimationSpeed = speed;
      SaverSettings.DeltaAngleAnimationSpeed = speed;
      SaverSettings.*w.Angle = 1.0f;
      BuildHelixFrame();
      const CWanderValue& wanderer = HelixAnimationState.*w.Wanderer;
      EXPECT_EQ(wanderer.Segment.StepIndex, 1);
      EXPECT_NE(SaverSettings.*w.Angle, 1.0f);
      TearDown();
    }
  }
}

}  // namespace

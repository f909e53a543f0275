// The records of the helix: the animation state that lasts from frame to
// frame, and the per-frame records that the scene buffers hold.
#pragma once

#include "scene/wander_value.h"

// One point of the planar centre curve.
struct HelixPoint {
  float X;
  float Y;
};

// One square of the current frame.
struct Particle {
  float X;  // centre after the camera turn
  float Y;
  float Z;        // depth: larger is nearer the viewer
  float NormalX;  // displacement from the centre point, turned; not unit length
  float NormalY;
  float NormalZ;
  float Hue;       // degrees
  float Size;      // half the side of the square
  Particle* Next;  // next particle of the same depth bucket, or none
};

// A head of the DepthBuckets table (2N of them): the first particle of the
// bucket's list, chained through Particle::Next, or none.
using DepthBucket = Particle*;

// The animation state. Before the first frame every field is zero (false).
struct HelixAnimationRecord {
  float ColorPhase;     // degrees: hue of particle 0
  float ParticlePhase;  // radians: coil phase of particle 0
  bool WanderersReady;
  CWanderValue RotationWanderer;
  CWanderValue DeltaAngleWanderer;
  bool PrevAnimateRotation;    // AnimateRotation at the previous frame
  bool PrevAnimateDeltaAngle;  // AnimateDeltaAngle at the previous frame
  // Set when a wanderer's speed gives it no segment length (a speed of 0):
  // its angle then keeps its value while animated.
  bool RotationHeld;
  bool DeltaAngleHeld;
};

// The process-wide instance; nothing resets it within a run.
extern HelixAnimationRecord HelixAnimationState;

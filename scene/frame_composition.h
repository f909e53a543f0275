// One frame of the helix: advance the animation by one step, rebuild the
// centre curve and the particles from the settings, order the particles far
// to near in the depth buckets and emit one textured square per particle.
// The frame driver has made the GL context current and set the fixed state,
// the projection and the model-view matrix; nothing here clears, sets
// matrices, binds textures or swaps.
#pragma once

// What the GL part of a frame needs from its geometry.
struct HelixFrame {
  int Count;   // particles built (N, or fewer when the buffers hold fewer)
  float ZMin;  // smallest and largest particle depth of the frame
  float ZMax;
};

// Draws one frame: BuildHelixFrame, then EmitHelixFrame.
void ComposeFrame();

// The frame without GL: one animation step, the centre curve, the particles
// and the depth buckets, all in the scene buffers. A frame abandoned on the
// way (FrameAbandoned, platform/win32/long_frame_close.h) keeps its
// animation step and comes back with a Count of 0.
HelixFrame BuildHelixFrame();

// The GL part of a frame: the lighting switch, then one glBegin(GL_QUADS) /
// glEnd pair with the squares of the depth buckets, far to near; an
// abandoned frame ends the pair early.
void EmitHelixFrame(const HelixFrame& frame);

// The three process-wide buffers of the helix, sized once for a particle
// count N: 2N depth-bucket heads, N particles and N + 1 centre-curve points.
// The render context allocates them at scene set-up and frees them at the
// end; the frame composition only fills them.
#pragma once

#include "scene/helix_types.h"

// Allocates the buffers for n particles: the heads, then the particles, then
// the points. A count below 0 is sized as 0 (no heads, no particles, one
// point). Buffers held from before are freed first. On failure nothing stays
// allocated and the result is false.
bool AllocateSceneBuffers(int n);

// Frees the heads, then the particles, then the points, each only if present.
void FreeSceneBuffers();

// True while the Particle buffer exists (also when it holds no particles).
bool ParticleBufferExists();

// The count the buffers were sized for, or -1 when there are none.
int SceneBufferCount();

// The buffers themselves, or nullptr when there are none.
DepthBucket* DepthBucketBuffer();
Particle* ParticleBuffer();
HelixPoint* HelixPointBuffer();

// The three scene buffers, allocated and freed (scene_buffers.h).
#include "scene/scene_buffers.h"

#include <cstddef>
#include <memory>
#include <new>

namespace {

// Whether an array of `count` elements of T can be asked for at all. A size
// beyond the address space makes an array new-expression throw even in its
// nothrow form (as a 32-bit build does for the largest counts) instead of
// giving null, so such a count is refused before it is asked for.
template <class T>
bool CanAskFor(std::size_t count) {
  const std::allocator<T> allocator;
  return count <= std::allocator_traits<std::allocator<T>>::max_size(allocator);
}

DepthBucket* g_pDepthBuckets = nullptr;
Particle* g_pParticles = nullptr;
HelixPoint* g_pHelixPoints = nullptr;
int g_nSceneBufferCount = -1;

}  // namespace

bool AllocateSceneBuffers(int n) {
  FreeSceneBuffers();
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (!CanAskFor<DepthBucket>(2 * count) || !CanAskFor<Particle>(count) || !CanAskFor<HelixPoint>(count + 1)) {
    return false;
  }
  // A zero-length array still exists (a distinct non-null pointer), which is
  // what "the Particle buffer exists" means for N = 0.
  g_pDepthBuckets = new (std::nothrow) DepthBucket[2 * count];
  if (g_pDepthBuckets == nullptr) return false;
  g_pParticles = new (std::nothrow) Particle[count];
  if (g_pParticles == nullptr) {
    FreeSceneBuffers();
    return false;
  }
  g_pHelixPoints = new (std::nothrow) HelixPoint[count + 1];
  if (g_pHelixPoints == nullptr) {
    FreeSceneBuffers();
    return false;
  }
  g_nSceneBufferCount = static_cast<int>(count);
  return true;
}

void FreeSceneBuffers() {
  if (g_pDepthBuckets != nullptr) {
    delete[] g_pDepthBuckets;
    g_pDepthBuckets = nullptr;
  }
  if (g_pParticles != nullptr) {
    delete[] g_pParticles;
    g_pParticles = nullptr;
  }
  if (g_pHelixPoints != nullptr) {
    delete[] g_pHelixPoints;
    g_pHelixPoints = nullptr;
  }
  g_nSceneBufferCount = -1;
}

bool ParticleBufferExists() { return g_pParticles != nullptr; }

int SceneBufferCount() { return g_nSceneBufferCount; }

DepthBucket* DepthBucketBuffer() { return g_pDepthBuckets; }

Particle* ParticleBuffer() { return g_pParticles; }

HelixPoint* HelixPointBuffer() { return g_pHelixPoints; }

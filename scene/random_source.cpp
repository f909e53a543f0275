// The process-wide random source (random_source.h).
#include "scene/random_source.h"

#include <cstdlib>

void SeedRandomSource(unsigned int seed) { std::srand(seed); }

int DrawRandom15() {
  // glibc's generator gives 31 bits; its top 15 are kept. A 15-bit generator
  // passes through unchanged.
  if constexpr (RAND_MAX == 0x7FFFFFFF) {
    return std::rand() >> 16;
  } else {
    return std::rand() & RandomSourceMax;
  }
}

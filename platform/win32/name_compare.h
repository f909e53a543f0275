// Name comparison without regard to case, as the platform compares class,
// module, registry and message names.
#pragma once

#include <strings.h>

// True when the two names are equal ignoring ASCII case (null equals nothing).
inline bool SameNameIgnoringCase(const char* a, const char* b) {
  return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

// The tests' offscreen OSMesa context (offscreen_gl.h).
#include "tests/support/offscreen_gl.h"

#include <GL/osmesa.h>

OffscreenGl::OffscreenGl(int width, int height) : m_Pixels(4 * width * height), m_Width(width) {
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  m_Context = context;
  if (context == nullptr) return;
  m_Ready = OSMesaMakeCurrent(context, m_Pixels.data(), GL_UNSIGNED_BYTE, width, height) != 0;
}

OffscreenGl::~OffscreenGl() {
  if (m_Context != nullptr) OSMesaDestroyContext(static_cast<OSMesaContext>(m_Context));
}

// NOTE: Mesa keeps some allocations of its own until the process ends; the
// leak checker of the sanitizer build is told about those, and only those.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa\nleak:libLLVM\nleak:libglapi\nleak:libgallium\n";
}

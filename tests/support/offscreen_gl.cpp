#include "tests/support/offscreen_gl.h"

#include <GL/osmesa.h>

OffscreenGl::OffscreenGl(int width, int height) : m_pixels(4 * width * height), m_nWidth(width) {
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  m_pContext = context;
  if (context == nullptr) return;
  m_bReady = OSMesaMakeCurrent(context, m_pixels.data(), GL_UNSIGNED_BYTE, width, height) != 0;
}

OffscreenGl::~OffscreenGl() {
  if (m_pContext != nullptr) OSMesaDestroyContext(static_cast<OSMesaContext>(m_pContext));
}

// NOTE: Mesa keeps some allocations of its own until the process ends; the
// leak checker of the sanitizer build is told about those, and only those.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libOSMesa\nleak:libLLVM\nleak:libglapi\nleak:libgallium\n";
}

// A real Mesa GL context without a window system (OSMesa), current on the
// calling thread for the object's life, rendering into an RGBA buffer.
#pragma once

#include <vector>

class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  // True when the context exists and is current.
  bool Ready() const { return m_Ready; }
  // Red, green, blue and alpha of the pixel at x, y (y from the bottom).
  const unsigned char* Pixel(int x, int y) const { return &m_Pixels[4 * (y * m_Width + x)]; }

 private:
  void* m_Context = nullptr;
  std::vector<unsigned char> m_Pixels;
  int m_Width;
  bool m_Ready = false;
};

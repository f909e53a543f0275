// The particle image in Mesa: uploaded exactly as it lies (four bytes per
// pixel, rows without padding, the default unpack alignment), it samples back
// pixel for pixel with its first row at t = 0, whatever its size.
#include "scene/particle_image.h"
#include "scene/saver_settings.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdio>
#include <cstring>

// NOTE: Mesa's off-screen driver keeps some allocations past the destruction
// of its last context; they are the driver's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa\n"; }

namespace {

// Draws ParticleImage as a texture over an off-screen buffer of its own size
// and returns what the buffer holds, bottom row first. Empty when GL refused
// the upload.
std::vector<std::uint8_t> RenderParticleImage() {
  const int width = ParticleImage.Width, height = ParticleImage.Height;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(width) * height * 4, 0);
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  if (!context || !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
    ADD_FAILURE() << "no OSMesa context";
    return {};
  }
  if (!glGetString(GL_RENDERER)) {
    ADD_FAILURE() << "GL calls do not reach the OSMesa context";
    OSMesaDestroyContext(context);
    return {};
  }
  // The upload as the frame does it: no pixel-store settings of its own.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, ParticleImage.Pixels.get());
  bool uploaded = glGetError() == GL_NO_ERROR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_2D);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(static_cast<float>(width), 0);
  glTexCoord2f(1, 1);
  glVertex2f(static_cast<float>(width), static_cast<float>(height));
  glTexCoord2f(0, 1);
  glVertex2f(0, static_cast<float>(height));
  glEnd();
  glFinish();
  OSMesaDestroyContext(context);
  return uploaded ? buffer : std::vector<std::uint8_t>{};
}

TEST(ParticleImageUpload, ImagesOfAnySizeSampleBackExactly) {
  std::string dir = MakeTestDirectory();
  auto colour = [](int c, int r) { return static_cast<std::uint32_t>((c * 50) << 16 | (r * 60) << 8 | (c + r) * 9); };
  auto alpha = [](int c, int r) { return static_cast<std::uint32_t>(40 + c * 30 + r * 7); };
  const struct { int Width, Height; } sizes[] = {{5, 3}, {3, 7}, {4, 4}, {1, 1}, {0, 0}};  // 0 × 0: the spot
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size.Width << " x " << size.Height);
    std::string colourPath = dir + "/c.bmp", alphaPath = dir + "/a.bmp";
    std::remove(colourPath.c_str());
    if (size.Width > 0) {
      WriteBytes(colourPath, MakeBmp({.Width = size.Width, .Height = size.Height}, colour));
      WriteBytes(alphaPath, MakeBmp({.Width = size.Width, .Height = size.Height, .Bits = 8}, alpha));
    }
    std::snprintf(SaverSettings.TextureFileName, SettingsPathSize, "%s", colourPath.c_str());
    std::snprintf(SaverSettings.AlphaTextureFileName, SettingsPathSize, "%s", alphaPath.c_str());
    EXPECT_EQ(LoadParticleImage(), size.Width > 0);
    std::vector<std::uint8_t> shown = RenderParticleImage();
    std::size_t bytes = static_cast<std::size_t>(ParticleImage.Width) * ParticleImage.Height * 4;
    ASSERT_EQ(shown.size(), bytes) << "the upload was refused";
    EXPECT_EQ(std::memcmp(shown.data(), ParticleImage.Pixels.get(), bytes), 0);
  }
}

TEST(ParticleImageUpload, MesaTakesTheLongestSideWeKeep) {
  std::uint8_t pixel[4];
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(OSMesaMakeCurrent(context, pixel, GL_UNSIGNED_BYTE, 1, 1));
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  OSMesaDestroyContext(context);
  EXPECT_GE(largest, ParticleImageMaxSide);
}

}  // namespace

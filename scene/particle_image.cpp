// The particle image from the two bitmap files, or the generated spot
// (particle_image.h).
#include "scene/particle_image.h"

#include "platform/bitmap/bmp_decoder.h"
#include "scene/saver_settings.h"

#include <cmath>
#include <new>

ParticleImageRecord ParticleImage;

namespace {

// Writes red, green and blue of stored row `storedRow` into the image row
// `out` (four bytes a pixel). The usual 24-bit file is read byte for byte
// (stored blue, green, red); other depths through their palette or masks.
void FillColourRow(const DecodedBitmap& colour, std::int32_t storedRow, std::uint8_t* out) {
  const std::uint8_t* stored = colour.StoredRow(storedRow);
  for (std::int32_t c = 0; c < colour.Width; ++c, out += 4) {
    if (colour.BitsPerPixel == 24) {
      out[0] = stored[3 * c + 2];
      out[1] = stored[3 * c + 1];
      out[2] = stored[3 * c];
    } else {
      BitmapColour shown = BitmapPixelColour(colour, c, storedRow);
      out[0] = shown.Red;
      out[1] = shown.Green;
      out[2] = shown.Blue;
    }
  }
}

// Writes the alpha of stored row `storedRow` into the image row `out`: the
// stored byte itself for an 8-bit file (its palette is not looked at),
// otherwise the grey level the pixel shows.
void FillAlphaRow(const DecodedBitmap& alpha, std::int32_t storedRow, std::uint8_t* out) {
  const std::uint8_t* stored = alpha.StoredRow(storedRow);
  for (std::int32_t c = 0; c < alpha.Width; ++c, out += 4) {
    if (alpha.BitsPerPixel == 8) {
      out[3] = stored[c];
    } else {
      BitmapColour shown = BitmapPixelColour(alpha, c, storedRow);
      out[3] = static_cast<std::uint8_t>((shown.Red + shown.Green + shown.Blue + 1) / 3);
    }
  }
}

// Allocates Pixels for the given size; false (and no buffer) when memory runs out.
bool AllocatePixels(std::int32_t width, std::int32_t height) {
  ParticleImage.Width = width;
  ParticleImage.Height = height;
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  ParticleImage.Pixels.reset(new (std::nothrow) std::uint8_t[bytes]);
  return ParticleImage.Pixels != nullptr;
}

// Builds Pixels from the two bitmap files; false, with Pixels still empty,
// when they cannot be used. The decoded pictures are released on return.
bool BuildFromFiles() {
  DecodedBitmap colour;
  if (!DecodeBitmapFile(SaverSettings.TextureFileName, colour, ParticleImageMaxSide)) return false;
  DecodedBitmap alpha;
  if (!DecodeBitmapFile(SaverSettings.AlphaTextureFileName, alpha, ParticleImageMaxSide)) return false;
  if (colour.Width != alpha.Width || colour.Height != alpha.Height) return false;
  if (!AllocatePixels(colour.Width, colour.Height)) return false;
  // Both files walked in their stored row order, so stored row r of one meets
  // stored row r of the other whatever the padding of each.
  const std::size_t imageRow = static_cast<std::size_t>(colour.Width) * 4;
  for (std::int32_t r = 0; r < colour.Height; ++r) {
    std::uint8_t* out = ParticleImage.Pixels.get() + static_cast<std::size_t>(r) * imageRow;
    FillColourRow(colour, r, out);
    FillAlphaRow(alpha, r, out);
  }
  return true;
}

// Fills Pixels with the white spot that fades out from pixel (16, 16).
void GenerateSpot() {
  if (!AllocatePixels(ParticleSpotSide, ParticleSpotSide)) return;
  std::uint8_t* out = ParticleImage.Pixels.get();
  for (int r = 0; r < ParticleSpotSide; ++r) {
    for (int c = 0; c < ParticleSpotSide; ++c) {
      // 15.9375 = 255 / 16: from 255 at the centre to 0 at distance 16; the
      // distance and product in double precision, then truncated.
      double distance = std::sqrt(static_cast<double>((c - 16) * (c - 16) + (r - 16) * (r - 16)));
      int level = 255 - static_cast<int>(std::trunc(15.9375 * distance));
      out[0] = out[1] = out[2] = 255;
      out[3] = static_cast<std::uint8_t>(level < 0 ? 0 : level);
      out += 4;
    }
  }
}

}  // namespace

bool LoadParticleImage() {
  // The old picture goes first, so two never live at once.
  ParticleImage.Pixels.reset();
  if (BuildFromFiles()) return true;
  GenerateSpot();
  return false;
}

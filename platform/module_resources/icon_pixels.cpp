// Decoding and scaling icon images.
#include "platform/module_resources/icon_pixels.h"

#include "platform/module_resources/resource_table.h"

#include <FL/Fl_PNG_Image.H>

#include <algorithm>
#include <cstddef>

namespace {

// Picks the smallest image at least `side` wide, else the largest.
const IconImage* ChooseImage(const IconResource& icon, int side) {
  const IconImage* atLeast = nullptr;
  const IconImage* largest = nullptr;
  for (int i = 0; i < icon.ImageCount; ++i) {
    const IconImage& image = icon.Images[i];
    // The strict comparison keeps the first of several images with equal sides.
    if (largest == nullptr || image.Side > largest->Side) largest = &image;
    // With images of 16, 32 and 48, a side of 20 settles on 32; a side of 64 finds none here, so
    // the 48 is returned and enlarged.
    if (image.Side >= side && (atLeast == nullptr || image.Side < atLeast->Side)) atLeast = &image;
  }
  return atLeast != nullptr ? atLeast : largest;
}

// Decodes a PNG into premultiplied RGBA floats; false when it is no PNG.
bool DecodePremultiplied(const IconImage& image, std::vector<float>& pixels, int& width, int& height) {
  Fl_PNG_Image png(nullptr, image.Png, static_cast<int>(image.PngSize));
  // These checks must come before data()[0] is read, since a failed decode has no pixel rows.
  if (png.fail() != 0 || png.w() <= 0 || png.h() <= 0 || png.count() < 1) return false;
  int depth = png.d();
  // The loop below reads p[1] and p[2] as green and blue, so grey images of one or two channels
  // are turned away.
  if (depth != 3 && depth != 4) return false;
  width = png.w();
  height = png.h();
  // A line size of 0 means the rows are packed without padding.
  int lineBytes = png.ld() != 0 ? png.ld() : width * depth;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(png.data()[0]);
  pixels.assign(static_cast<std::size_t>(width) * height * 4, 0.0f);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * lineBytes;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + x * depth;
      float alpha = depth == 4 ? p[3] / 255.0f : 1.0f;
      float* out = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // Colour is weighted by alpha so that hidden colours of transparent pixels don't bleed into
      // the average. At alpha 128, a red of 200 is stored as about 100.4 and the alpha as 128.
      out[0] = p[0] * alpha;
      out[1] = p[1] * alpha;
      out[2] = p[2] * alpha;
      out[3] = alpha * 255.0f;
    }
  }
  return true;
}

}  // namespace

bool LoadIconRgba(LPCSTR name, int side, std::vector<std::uint8_t>& rgba) {
  // Clearing comes before the checks, so each failure return leaves the caller an empty vector.
  rgba.clear();
  const IconResource* icon = FindIconResource(name);
  if (icon == nullptr || side <= 0) return false;
  const IconImage* image = ChooseImage(*icon, side);
  std::vector<float> source;
  int width = 0, height = 0;
  if (image == nullptr || !DecodePremultiplied(*image, source, width, height)) return false;

  // Each target pixel averages the source area it covers (sampled on a 4 × 4
  // grid), so a smaller size stays smooth and a larger one stays sharp.
  constexpr int Samples = 4;
  rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
          // Samples sit at the middle of quarter-pixel cells. Going from width 64 to side 32,
          // target x 0 samples 0.25, 0.75, 1.25 and 1.75, that is source columns 0, 0, 1 and 1.
          // The min keeps float rounding from stepping past the last column.
          int px = std::min(width - 1, static_cast<int>((x + (sx + 0.5f) / Samples) * width / side));
          int py = std::min(height - 1, static_cast<int>((y + (sy + 0.5f) / Samples) * height / side));
          const float* p = &source[(static_cast<std::size_t>(py) * width + px) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      float alpha = sum[3] / (Samples * Samples);
      out[3] = static_cast<std::uint8_t>(alpha + 0.5f);
      for (int c = 0; c < 3; ++c) {
        // Dividing by the summed alpha undoes the weighting. Eight opaque samples of red 200 and
        // eight clear ones give 1600 * 255 / 2040 = 200, with alpha 127.5 rounded to 128. A fully
        // transparent pixel becomes black instead of dividing by zero.
        float value = alpha > 0 ? sum[c] * 255.0f / sum[3] : 0.0f;
        out[c] = static_cast<std::uint8_t>(std::min(255.0f, value + 0.5f));
      }
    }
  }
  return true;
}

bool LoadIconArgb(LPCSTR name, int side, std::vector<std::uint32_t>& argb) {
  argb.clear();
  std::vector<std::uint8_t> rgba;
  if (!LoadIconRgba(name, side, rgba)) return false;
  argb.resize(rgba.size() / 4);
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    // Each byte is widened to 32 bits unsigned before shifting, so a high alpha can't reach a sign
    // bit. Bytes 11 22 33 FF (hex) become 0xFF112233.
    argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  return true;
}

std::vector<unsigned long> LoadWindowIconProperty(LPCSTR name) {
  std::vector<unsigned long> property;
  std::vector<std::uint32_t> argb;
  for (const int side : WindowIconSides) {
    // A side that can't be loaded is skipped before its header is written, so no width and height
    // stand without pixels.
    if (!LoadIconArgb(name, side, argb)) continue;
    property.push_back(static_cast<unsigned long>(side));
    property.push_back(static_cast<unsigned long>(side));
    property.insert(property.end(), argb.begin(), argb.end());
  }
  return property;
}

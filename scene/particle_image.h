// The picture every particle is drawn with, built once per scene set-up from
// the two bitmap files the settings name, or generated as a soft white spot
// when they cannot be used.
#pragma once

#include <cstdint>
#include <memory>

struct ParticleImageRecord {
  std::int32_t Width;   // pixels per row
  std::int32_t Height;  // number of rows
  // Width × Height pixels of four bytes (red, green, blue, alpha), rows without
  // padding; the first row is the first row the bitmap files store (the
  // picture's bottom row in the usual bottom-up file). Empty before the first load.
  std::unique_ptr<std::uint8_t[]> Pixels;
};

// The process-wide image; only LoadParticleImage changes or releases it.
extern ParticleImageRecord ParticleImage;

// Side of the generated spot.
constexpr std::int32_t ParticleSpotSide = 32;

// Longest side taken from the bitmap files; a larger pair gives the spot.
constexpr std::int32_t ParticleImageMaxSide = 16384;

// Replaces ParticleImage with the picture made from SaverSettings.TextureFileName
// (colour) and SaverSettings.AlphaTextureFileName (alpha). Returns true when
// the files gave the picture and false when the spot was generated instead.
bool LoadParticleImage();

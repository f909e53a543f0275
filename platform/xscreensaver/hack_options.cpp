/*
 * Turns the setting options of zorvane-hack into Key=value words for the saver, driven by one
 * table of names, keys, kinds and ranges. A caller finds the row with FindHackSettingOption, then
 * passes it to MakeSettingWord with the option's text and the switch value the lookup gave.
 * MakeSettingWord checks numbers through ParseHackNumber, writes them out afresh and encodes the
 * result with EncodeHandOverValue. No state is kept between calls.
 */
#include "platform/xscreensaver/hack_options.h"

#include "platform/win32/win32.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The saver's own single-precision factor from degrees to radians: an angle
// that the file holds in radians gets the same value as from the dialog.
constexpr float DegreesToRadians = 0.017453292f;

}  // namespace

// Low and High are read for the number kinds alone, so switches and files carry 0, 0. Only
// camera-angle is converted to radians; the other two angles are handed over in degrees.
const HackSettingOption HackSettingOptions[] = {
    {"rotation", "Rotation", HackOptionKind::Degrees, 0, 360, false, "the Zorvane angle, in degrees"},
    {"animate-rotation", "AnimateRotation", HackOptionKind::Switch, 0, 0, false, "animate the Zorvane angle"},
    {"rotation-speed", "RotationAnimationSpeed", HackOptionKind::Integer, 1, 100, false, "its animation speed"},
    {"helix-angle", "DeltaAngle", HackOptionKind::Degrees, 0, 360, false, "the helix angle, in degrees"},
    {"animate-helix-angle", "AnimateDeltaAngle", HackOptionKind::Switch, 0, 0, false, "animate the helix angle"},
    {"helix-angle-speed", "DeltaAngleAnimationSpeed", HackOptionKind::Integer, 1, 100, false, "its animation speed"},
    {"camera-angle", "CameraAngle", HackOptionKind::Degrees, 0, 360, true, "the camera angle, in degrees"},
    {"animate-camera-angle", "AnimateCameraAngle", HackOptionKind::Switch, 0, 0, false, "animate the camera angle"},
    {"camera-angle-speed", "CameraAngleAnimationSpeed", HackOptionKind::Integer, 1, 100, false,
     "its animation speed"},
    {"animate-particles", "AnimateParticle", HackOptionKind::Switch, 0, 0, false, "animate the particles"},
    {"particle-speed", "ParticleAnimationSpeed", HackOptionKind::Integer, 1, 100, false, "their animation speed"},
    {"count", "NumParticles", HackOptionKind::Integer, 1, 1000000, false, "the number of particles"},
    {"min-size", "MinParticleSize", HackOptionKind::Real, 0, 2.5, false, "half the side of a particle at the centre"},
    {"max-size", "MaxParticleSize", HackOptionKind::Real, 0, 2.5, false, "half the side of a particle at the rim"},
    {"animate-colour", "AnimateColor", HackOptionKind::Switch, 0, 0, false, "animate the colours"},
    {"colour-speed", "ColorAnimationSpeed", HackOptionKind::Integer, 1, 100, false, "their animation speed"},
    {"chromadepth", "ChromaDepthMode", HackOptionKind::Switch, 0, 0, false,
     "colour by depth for ChromaDepth 3-D glasses"},
    {"lighting", "UseLighting", HackOptionKind::Switch, 0, 0, false, "light the particles"},
    {"texture", "TextureFileName", HackOptionKind::File, 0, 0, false, "the particle's colour BMP"},
    {"alpha-texture", "AlphaTextureFileName", HackOptionKind::File, 0, 0, false, "the particle's alpha BMP"},
};
// The header declares the array without a bound, so other files cannot take its size themselves
// and need this count.
const int HackSettingOptionCount = sizeof HackSettingOptions / sizeof HackSettingOptions[0];

// Compares the name with each row in turn, first as it stands, then without "no-" if the row is a
// switch: "no-lighting" finds lighting with *value false, while "no-count" finds nothing. *value
// is left as it was when null is returned.
const HackSettingOption* FindHackSettingOption(const char* name, bool* value) {
  const bool negated = std::strncmp(name, "no-", 3) == 0;
  for (const HackSettingOption& option : HackSettingOptions) {
    if (std::strcmp(option.Name, name) == 0) {
      *value = true;
      return &option;
    }
    if (negated && option.Kind == HackOptionKind::Switch && std::strcmp(option.Name, name + 3) == 0) {
      *value = false;
      return &option;
    }
  }
  return nullptr;
}

bool ParseHackNumber(const char* text, double* value) {
  const char* begin = text;
  const char* end = text + std::strlen(text);
  if (*begin == '+') ++begin;
  // from_chars takes no leading blank, but it does take "inf" and "nan".
  if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.' || *begin == '-')) return false;
  double parsed = 0;
  // from_chars ignores the locale, so the decimal point is a full stop wherever the saver runs.
  const auto [stop, error] = std::from_chars(begin, end, parsed, std::chars_format::general);
  // Text left over fails here, as in "12px" or "0x10", and so does overflow, as in "1e999". "-inf"
  // passes the first-character test above and is caught by isfinite.
  if (error != std::errc() || stop != end || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

std::string EncodeHandOverValue(const std::string& value) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : value) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass for a control byte
    // and index Hex below its start.
    const auto byte = static_cast<unsigned char>(c);
    // The per cent sign is encoded too, so that a decoder can tell it from an escape: "50% x"
    // becomes "50%25%20x".
    if (byte <= 0x20 || byte == 0x7F || c == '%') {
      encoded += '%';
      encoded += Hex[byte >> 4];
      encoded += Hex[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

// A switch uses switchValue and ignores text; the other kinds need text to be non-null. *word is
// written only on success, *error only on failure.
bool MakeSettingWord(const HackSettingOption& option, const char* text, bool switchValue, std::string* word,
                     std::string* error) {
  const std::string name = std::string("--") + option.Name;
  std::string value;
  switch (option.Kind) {
    case HackOptionKind::Switch:
      value = switchValue ? "1" : "0";
      break;
    case HackOptionKind::Integer:
    case HackOptionKind::Real:
    case HackOptionKind::Degrees: {
      double number = 0;
      if (!ParseHackNumber(text, &number)) {
        *error = name + " takes a number, not \"" + text + "\"";
        return false;
      }
      if (option.Kind == HackOptionKind::Integer && number != std::floor(number)) {
        *error = name + " takes a whole number, not " + text;
        return false;
      }
      // Checked in the units the user typed, before any conversion; it also keeps the cast to long
      // below from overflowing.
      if (number < option.Low || number > option.High) {
        char range[64];
        // Ten digits keep the limit of count as 1000000, where plain %g would print 1e+06.
        std::snprintf(range, sizeof range, "%.10g to %.10g", option.Low, option.High);
        *error = name + " " + text + " is outside its range, " + range;
        return false;
      }
      char digits[64];
      std::to_chars_result written{};
      if (option.Kind == HackOptionKind::Integer) {
        written = std::to_chars(digits, digits + sizeof digits, static_cast<long>(number));
      } else if (option.RadiansInFile) {
        // As the dialog turns degrees into radians, rounded to single
        // precision; the shortest text that reads back as that float.
        const auto radians = static_cast<float>(number * static_cast<double>(DegreesToRadians));
        // The float overload keeps the text short: 90 degrees becomes 1.5707964, where a double
        // would bring out digits beyond single precision.
        written = std::to_chars(digits, digits + sizeof digits, radians);
      } else {
        written = std::to_chars(digits, digits + sizeof digits, number);
      }
      // to_chars writes no terminating zero, so the end of the text comes from written.ptr.
      value.assign(digits, written.ptr);
      break;
    }
    case HackOptionKind::File:
      // MAX_PATH counts the terminating zero, hence the limit of one byte less. The length is that
      // of the path before encoding.
      if (*text == '\0' || std::strlen(text) >= MAX_PATH) {
        *error = name + " takes a path of 1 to " + std::to_string(MAX_PATH - 1) + " bytes";
        return false;
      }
      value = text;
      break;
  }
  *word = std::string(option.Key) + "=" + EncodeHandOverValue(value);
  return true;
}

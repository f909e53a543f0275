// The settings' value table and the checks against it (setting_values.h).
#include "settings/setting_values.h"

#include "platform/win32/name_compare.h"
#include "platform/win32/win32.h"
#include "scene/angle_units.h"
#include "settings/hand_over_words.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The longest path the settings hold: their path fields and the file's
// reader both take MAX_PATH bytes with the NUL.
constexpr std::size_t LongestPath = MAX_PATH - 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits, nothing else: what the file's reader
// of whole numbers takes whole.
bool IsWholeNumberText(std::string_view text) {
  // At most one sign is dropped, so a second sign counts as a non-digit and is refused in the loop
  // below.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  // A sign alone, such as "-", has nothing left here and is no number.
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The shortest text that reads back as the float.
std::string FloatText(float number) {
  // The shortest form of a float stays under 20 characters, so 32 bytes suffice and the result's
  // error code needs no check.
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  return std::string(digits, written.ptr);
}

}  // namespace

// The checks below work from a row's Kind, Low, High and RadiansInFile. Only the camera angle sets
// RadiansInFile: its Low and High are still degrees and are converted before the comparison, while
// the other two angles are compared in degrees. The zeros in the File rows are not a range,
// because a path is checked before any range is looked at.
const SettingOption SettingOptions[] = {
    {"rotation", "Rotation", SettingValueKind::Degrees, 0, 360, false, "the Zorvane angle, in degrees"},
    {"animate-rotation", "AnimateRotation", SettingValueKind::Switch, 0, 1, false, "animate the Zorvane angle"},
    {"rotation-speed", "RotationAnimationSpeed", SettingValueKind::Integer, 1, 100, false, "its animation speed"},
    {"helix-angle", "DeltaAngle", SettingValueKind::Degrees, 0, 360, false, "the helix angle, in degrees"},
    {"animate-helix-angle", "AnimateDeltaAngle", SettingValueKind::Switch, 0, 1, false, "animate the helix angle"},
    {"helix-angle-speed", "DeltaAngleAnimationSpeed", SettingValueKind::Integer, 1, 100, false, "its animation speed"},
    {"camera-angle", "CameraAngle", SettingValueKind::Degrees, 0, 360, true, "the camera angle, in degrees"},
    {"animate-camera-angle", "AnimateCameraAngle", SettingValueKind::Switch, 0, 1, false, "animate the camera angle"},
    {"camera-angle-speed", "CameraAngleAnimationSpeed", SettingValueKind::Integer, 1, 100, false,
     "its animation speed"},
    {"animate-particles", "AnimateParticle", SettingValueKind::Switch, 0, 1, false, "animate the particles"},
    {"particle-speed", "ParticleAnimationSpeed", SettingValueKind::Integer, 1, 100, false, "their animation speed"},
    {"count", "NumParticles", SettingValueKind::Integer, 1, 1000000, false, "the number of particles"},
    {"min-size", "MinParticleSize", SettingValueKind::Real, 0, 2.5, false, "half the side of a particle at the centre"},
    {"max-size", "MaxParticleSize", SettingValueKind::Real, 0, 2.5, false, "half the side of a particle at the rim"},
    {"animate-colour", "AnimateColor", SettingValueKind::Switch, 0, 1, false, "animate the colours"},
    {"colour-speed", "ColorAnimationSpeed", SettingValueKind::Integer, 1, 100, false, "their animation speed"},
    {"chromadepth", "ChromaDepthMode", SettingValueKind::Switch, 0, 1, false,
     "colour by depth for ChromaDepth 3-D glasses"},
    {"lighting", "UseLighting", SettingValueKind::Switch, 0, 1, false, "light the particles"},
    {"texture", "TextureFileName", SettingValueKind::File, 0, 0, false, "the particle's colour BMP"},
    {"alpha-texture", "AlphaTextureFileName", SettingValueKind::File, 0, 0, false, "the particle's alpha BMP"},
};
// The header declares the array without a bound, so sizeof can count the rows only here, after the
// definition.
const int SettingOptionCount = sizeof SettingOptions / sizeof SettingOptions[0];

// The pointer leads into the static table, so it stays valid and the caller must not free it.
const SettingOption* FindSettingOptionByKey(std::string_view key) {
  for (const SettingOption& option : SettingOptions) {
    if (SameNameIgnoringCase(option.Key, key)) return &option;
  }
  return nullptr;
}

bool ParseSettingNumber(const char* text, double* value) {
  const char* begin = text;
  const char* end = text + std::strlen(text);
  // from_chars accepts a leading minus but no plus, so the plus is stepped over first.
  if (*begin == '+') ++begin;
  // from_chars takes no leading blank, but it does take "inf" and "nan".
  if (begin == end || !(IsDigit(*begin) || *begin == '.' || *begin == '-')) return false;
  // Parsing goes into a local, so *value is untouched when the text is refused.
  double parsed = 0;
  const auto [stop, error] = std::from_chars(begin, end, parsed, std::chars_format::general);
  // Text left over refuses "12px", and the range error refuses "1e999". The finite test is still
  // needed because "-inf" gets past the first-character test through its minus.
  if (error != std::errc() || stop != end || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

float DegreesToFileRadians(double degrees) {
  // The product is formed in double and rounded to float once. CheckSettingText converts the ends
  // of the range here too, so they carry the same rounding as a converted angle.
  return static_cast<float>(degrees * static_cast<double>(DegreesToRadians));
}

std::string SettingRangeText(const SettingOption& option) {
  char range[64];
  // Ten digits keep the largest count as 1000000, where a plain %g would print 1e+06; 2.5 still
  // prints without trailing zeros.
  std::snprintf(range, sizeof range, "%.10g to %.10g", option.Low, option.High);
  return range;
}

std::string PathRefusal(const std::string& name, std::string_view path) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::string fault;
  // The empty path has to be caught first, since front() and back() further down need at least one
  // character.
  if (path.empty()) {
    fault = "this one is empty";
  } else if (path.size() > LongestPath) {
    fault = "this one is " + std::to_string(path.size()) + " bytes long";
  } else if (path.find_first_of("\r\n") != std::string_view::npos) {
    fault = "this one holds a line break (CR or LF)";
  } else if (path.find('\0') != std::string_view::npos) {
    fault = "this one holds a NUL byte";
  } else if (isBlank(path.front()) || isBlank(path.back())) {
    fault = "this one begins or ends with a blank or a tab";
  } else {
    // An empty string means the path is accepted; CheckSettingText turns that into its true
    // result.
    return {};
  }
  return name + " takes a path of 1 to " + std::to_string(LongestPath) +
         " bytes that the settings file keeps as given: " + fault;
}

bool CheckSettingText(const SettingOption& option, std::string_view text, std::string* error) {
  const std::string key = option.Key;
  if (option.Kind == SettingValueKind::File) {
    *error = PathRefusal(key, text);
    return error->empty();
  }
  const std::string word = SettingHandOverWord(key, text);
  // The range as the file holds it: the camera angle's in radians.
  const float lowRadians = DegreesToFileRadians(option.Low);
  const float highRadians = DegreesToFileRadians(option.High);
  const std::string range = option.RadiansInFile
                                ? FloatText(lowRadians) + " to " + FloatText(highRadians) + " (radians)"
                                : SettingRangeText(option);
  // ParseSettingNumber needs a terminating NUL, which a string_view does not promise.
  const std::string copy(text);
  double number = 0;
  const bool whole = option.Kind == SettingValueKind::Switch || option.Kind == SettingValueKind::Integer;
  // A NUL inside the text is refused before parsing, because the parser would stop there and take
  // "5", NUL, "x" as 5. The whole-number test refuses "5.0" and "1e2", which would otherwise
  // parse.
  if (text.find('\0') != std::string_view::npos || (whole && !IsWholeNumberText(text)) ||
      !ParseSettingNumber(copy.c_str(), &number)) {
    *error = key + " takes " + (whole ? "a whole number" : "a number") + " from " + range + ", not \"" +
             EncodeHandOverValue(text) + "\"";
    return false;
  }
  bool inRange = number >= option.Low && number <= option.High;
  if (option.RadiansInFile) {
    // The file's float of radians against the floats of the range's ends. A
    // number too large for a float is refused before it is read as one; one
    // too small reads as 0, as the file's reader makes it.
    float radians = 0;
    // A coarse limit, about 12.57, that leaves the exact decision to the float comparison. Without
    // it "1e300" would pass: from_chars leaves its target alone on a range error, so radians would
    // stay 0. The factor of two leaves room for text slightly above the upper end that still
    // rounds to the same float.
    inRange = std::fabs(number) <= 2 * static_cast<double>(highRadians);
    if (inRange) {
      const char* begin = copy.data() + (copy.front() == '+' ? 1 : 0);
      // The text is read again straight into a float, because narrowing the double would round
      // twice and could land on a neighbouring float at the edge of the range.
      std::from_chars(begin, copy.data() + copy.size(), radians, std::chars_format::general);
      inRange = radians >= lowRadians && radians <= highRadians;
    }
  }
  if (inRange) return true;
  *error = word + " is outside its range, " + range;
  return false;
}

bool CheckFrameDelayText(std::string_view text, long* microseconds) {
  // Without this test an empty text would skip the loop and pass as a delay of 0.
  if (text.empty()) return false;
  long value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    // Testing after every digit keeps the value from overflowing however long the text is: it is
    // at most 100000 before the next digit, so at most 1000009 after it. Leading zeros do no harm.
    if (value > LongestFrameDelay) return false;
  }
  *microseconds = value;
  return true;
}

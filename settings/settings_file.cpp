#include "settings/settings_file.h"

#include "platform/win32/win32.h"
#include "scene/saver_settings.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstring>

namespace {

constexpr const char* SettingsFileName = "zorvane.ini";
constexpr const char* SettingsSection = "ZorvaneSaver";
// Every value is read into a buffer of this size: at most 259 characters.
constexpr DWORD ValueBufferSize = 260;

// The blanks that formatted input skips before a number (the C locale's).
bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans an integer the way "%d" does: blanks, an optional sign, decimal
// digits up to the first other character. A number beyond the range of int
// gives the nearest end of the range.
bool ScanInteger(const char* text, int& value) {
  const char* p = text;
  while (IsScanSpace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (!IsDigit(*p)) return false;
  constexpr long long Limit = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (; IsDigit(*p); ++p) magnitude = std::min(magnitude * 10 + (*p - '0'), Limit);
  long long result = negative ? -magnitude : std::min<long long>(magnitude, INT_MAX);
  value = static_cast<int>(result);
  return true;
}

// Scans a float the way "%f" does: blanks, an optional sign, digits with an
// optional point, an optional exponent ("e" that is not followed by digits is
// not part of the number). Always in the C locale, never the user's. A number
// beyond the range of float gives the largest float of its sign, one too
// small for it gives zero; no text makes an infinity or a NaN.
bool ScanFloat(const char* text, float& value) {
  const char* p = text;
  while (IsScanSpace(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* number = p;
  // The power of ten of the first nonzero digit, for a number out of range.
  long leadingPower = 0;
  bool seenNonzero = false;
  long integerDigits = 0;
  for (; IsDigit(*p); ++p, ++integerDigits) {
    if (*p != '0' && !seenNonzero) {
      seenNonzero = true;
      leadingPower = -integerDigits;
    }
  }
  if (seenNonzero) leadingPower += integerDigits - 1;
  long fractionDigits = 0;
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) {
      ++fractionDigits;
      if (*p != '0' && !seenNonzero) {
        seenNonzero = true;
        leadingPower = -fractionDigits;
      }
    }
  }
  if (integerDigits + fractionDigits == 0) return false;
  const char* end = p;
  long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool negativeExponent = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      for (; IsDigit(*q); ++q) exponent = std::min(exponent * 10 + (*q - '0'), 100000L);
      if (negativeExponent) exponent = -exponent;
      end = q;
    }
  }
  float magnitude = 0.0f;
  auto [stop, error] = std::from_chars(number, end, magnitude, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    magnitude = (leadingPower + exponent > 0) ? FLT_MAX : 0.0f;
  } else if (error != std::errc() || stop != end) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// Formats a number as "%f" does in the C locale: six decimals, no exponent.
void FormatFixed(double number, char* text, std::size_t size) {
  auto [end, error] = std::to_chars(text, text + size - 1, number, std::chars_format::fixed, 6);
  *(error == std::errc() ? end : text) = '\0';
}

// Formats an integer as "%d" does.
void FormatInteger(int number, char* text, std::size_t size) {
  auto [end, error] = std::to_chars(text, text + size - 1, number);
  *(error == std::errc() ? end : text) = '\0';
}

bool IsDeltaAngle(const SettingsKey& key) { return key.Field == &SaverSettings.DeltaAngle; }

}  // namespace

void LoadSettingsFromFile() {
  for (const SettingsKey& key : SettingsKeys) {
    char text[ValueBufferSize];
    GetPrivateProfileStringA(SettingsSection, key.Name, key.DefaultText, text, ValueBufferSize, SettingsFileName);
    switch (key.Kind) {
      case SettingKind::Float: {
        float* field = static_cast<float*>(key.Field);
        float number;
        // DeltaAngle is degrees in the file. Only a value that scanned is
        // converted: the one the field kept is radians already.
        if (ScanFloat(text, number)) *field = IsDeltaAngle(key) ? number * DegreesToRadians : number;
        break;
      }
      case SettingKind::Int:
        ScanInteger(text, *static_cast<int*>(key.Field));
        break;
      case SettingKind::Flag: {
        bool* field = static_cast<bool*>(key.Field);
        int number;
        if (ScanInteger(text, number)) *field = number != 0;
        break;
      }
      case SettingKind::Path: {
        char* field = static_cast<char*>(key.Field);
        std::size_t length = std::min<std::size_t>(std::strlen(text), SettingsPathSize - 1);
        std::memcpy(field, text, length);
        field[length] = '\0';
        break;
      }
    }
  }
}

void StoreSettingsToFile() {
  for (const SettingsKey& key : SettingsKeys) {
    // Wide enough for any double in fixed notation.
    char text[400];
    const char* value = text;
    switch (key.Kind) {
      case SettingKind::Float: {
        float field = *static_cast<const float*>(key.Field);
        // The product of two floats is exact in double; that double is written.
        double number = IsDeltaAngle(key) ? static_cast<double>(field) * static_cast<double>(RadiansToDegrees)
                                          : static_cast<double>(field);
        FormatFixed(number, text, sizeof text);
        break;
      }
      case SettingKind::Int:
        FormatInteger(*static_cast<const int*>(key.Field), text, sizeof text);
        break;
      case SettingKind::Flag:
        FormatInteger(*static_cast<const bool*>(key.Field) ? 1 : 0, text, sizeof text);
        break;
      case SettingKind::Path:
        value = static_cast<const char*>(key.Field);
        break;
    }
    WritePrivateProfileStringA(SettingsSection, key.Name, value, SettingsFileName);
  }
}

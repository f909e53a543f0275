// Scanning and formatting the settings' numbers in the C locale
// (number_text.h).
#include "settings/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

namespace {

// The blanks that formatted input skips before a number (the C locale's).
bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans a number the way "%f" does: blanks, an optional sign, digits with an
// optional point, an optional exponent ("e" that is not followed by digits is
// not part of the number). Always in the C locale, never the user's. A number
// beyond the range of the type gives its largest value of that sign, one too
// small for it gives zero; no text makes an infinity or a NaN.
template <class Real>
bool ScanReal(const char* text, Real& value) {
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
  Real magnitude = 0;
  auto [stop, error] = std::from_chars(number, end, magnitude, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    magnitude = (leadingPower + exponent > 0) ? std::numeric_limits<Real>::max() : Real(0);
  } else if (error != std::errc() || stop != end) {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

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

bool ScanFloat(const char* text, float& value) { return ScanReal(text, value); }

bool ScanDouble(const char* text, double& value) { return ScanReal(text, value); }

void FormatFixed(double number, char* text, std::size_t size) {
  auto [end, error] = std::to_chars(text, text + size - 1, number, std::chars_format::fixed, 6);
  *(error == std::errc() ? end : text) = '\0';
}

void FormatInteger(int number, char* text, std::size_t size) {
  auto [end, error] = std::to_chars(text, text + size - 1, number);
  *(error == std::errc() ? end : text) = '\0';
}

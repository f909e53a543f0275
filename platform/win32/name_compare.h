// Name comparison without regard to case, as the platform compares class,
// module, registry, message, profile and control-class names: ASCII letters
// only, whatever the user's locale is; other bytes (those of UTF-8 sequences
// among them) compare as they are.
#pragma once

#include <string_view>

// The byte with an ASCII capital turned into its small letter.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the two names are equal ignoring ASCII case.
constexpr bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The same for NUL-terminated names; a null name equals nothing.
constexpr bool SameNameIgnoringCase(const char* a, const char* b) {
  return a != nullptr && b != nullptr && SameNameIgnoringCase(std::string_view(a), std::string_view(b));
}

// The value encoding and the argument list of the hand-over (hand_over_words.h).
#include "settings/hand_over_words.h"

// Turns settings into single command-line words and back, and builds the preview's argument list
// from them. Encoding escapes the per cent sign too, so decoding restores the exact value: "a b%"
// becomes "a%20b%25" and returns unchanged. PreviewArguments adds its words as given, so values
// must be encoded beforehand.
std::string EncodeHandOverValue(std::string_view value) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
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

std::string DecodeHandOverValue(std::string_view text) {
  const auto hexDigit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c == '%' && text.size() - at >= 3) {
      const int high = hexDigit(text[at + 1]);
      const int low = hexDigit(text[at + 2]);
      if (high >= 0 && low >= 0) {
        c = static_cast<char>(high * 16 + low);
        // Skips both digits, so a decoded per cent sign is not read again: "%2541" gives "%41",
        // not "A".
        at += 2;
      }
    }
    decoded += c;
  }
  return decoded;
}

// Only the value is encoded; the key goes in unchanged.
std::string SettingHandOverWord(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + EncodeHandOverValue(value);
}

std::vector<std::string> PreviewArguments(unsigned long window, const std::vector<std::string>& words) {
  std::vector<std::string> arguments = {"zorvane", "/p", std::to_string(window)};
  arguments.insert(arguments.end(), words.begin(), words.end());
  return arguments;
}

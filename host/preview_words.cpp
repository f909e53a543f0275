#include "host/preview_words.h"

#include "scene/frame_rate_overlay.h"
#include "settings/number_text.h"
#include "settings/settings_file.h"

#include <cstring>

namespace {

DWORD g_PreviewFrameInterval = 0;

// The separators of the joined command line: the blank and the control bytes.
bool IsWordEnd(char c) { return static_cast<unsigned char>(c) <= 0x20; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Copies the value text [begin, end) into buffer with every %XX decoded (a
// per cent sign without two hex digits stays as it is); cut to fit.
void DecodeValue(const char* begin, const char* end, char* buffer, std::size_t size) {
  std::size_t length = 0;
  for (const char* p = begin; p < end && length + 1 < size; ++p) {
    char c = *p;
    if (c == '%' && end - p >= 3) {
      const int high = HexDigitValue(p[1]);
      const int low = HexDigitValue(p[2]);
      if (high >= 0 && low >= 0) {
        c = static_cast<char>(high * 16 + low);
        p += 2;
      }
    }
    buffer[length++] = c;
  }
  buffer[length] = '\0';
}

bool WordIs(const char* begin, const char* end, const char* word) {
  const std::size_t length = std::strlen(word);
  return static_cast<std::size_t>(end - begin) == length && std::memcmp(begin, word, length) == 0;
}

}  // namespace

void TakeWordsAfterPreviewId(const char* id) {
  const char* p = id;
  while (*p >= '0' && *p <= '9') ++p;
  bool settingTaken = false;
  bool delayFollows = false;
  while (*p != '\0') {
    while (*p != '\0' && IsWordEnd(*p)) ++p;
    const char* begin = p;
    while (*p != '\0' && !IsWordEnd(*p)) ++p;
    if (begin == p) break;
    if (delayFollows) {
      delayFollows = false;
      char text[16];
      DecodeValue(begin, p, text, sizeof text);
      int microseconds = 0;
      if (ScanInteger(text, microseconds) && microseconds >= 0) g_PreviewFrameInterval = static_cast<DWORD>(microseconds);
    } else if (WordIs(begin, p, "--fps")) {
      FrameRateOverlayShown = true;
    } else if (WordIs(begin, p, "--delay")) {
      delayFollows = true;
    } else if (const char* equals = static_cast<const char*>(std::memchr(begin, '=', p - begin))) {
      char key[64];
      char value[MAX_PATH];
      DecodeValue(begin, equals, key, sizeof key);
      DecodeValue(equals + 1, p, value, sizeof value);
      settingTaken = ApplySettingText(key, value) || settingTaken;
    }
  }
  // Every key is written, but the profile functions skip a value the file
  // holds already: only what the words changed reaches the file.
  if (settingTaken) StoreSettingsToFile();
}

DWORD PreviewFrameInterval() { return g_PreviewFrameInterval; }

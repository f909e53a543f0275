// Taking the words after a preview's window id (preview_words.h).
#include "host/preview_words.h"

#include "scene/frame_rate_overlay.h"
#include "scene/saver_settings.h"
#include "settings/hand_over_words.h"
#include "settings/setting_values.h"
#include "settings/settings_file.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// What the words asked of the run beyond the settings; the overlay's switch
// is the overlay's own.
struct PreviewRequests {
  DWORD FrameInterval = 0;  // microseconds; 0 for none
};
PreviewRequests g_Requests;

// The separators of the joined command line: the blank and the control bytes.
bool IsWordEnd(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool WordIs(const char* begin, const char* end, const char* word) {
  const std::size_t length = std::strlen(word);
  return static_cast<std::size_t>(end - begin) == length && std::memcmp(begin, word, length) == 0;
}

struct SettingWord {
  const char* Key;
  std::string Value;
};

// The pane's view of the settings: it leaves out every control at its
// default, so each setting the words do not give is at its default; the
// animated angles go on from where the last run stored them.
void TakeDefaultsOfUnanimatedSettings() {
  for (const SettingsKey& key : SettingsKeys) {
    if (!IsAnimatedAngle(key)) ApplySettingText(key.Name, key.DefaultText);
  }
}

}  // namespace

bool TakeWordsAfterPreviewId(const char* id, std::string* error) {
  const std::string delayRefusal =
      std::string(DelayWord) + " takes microseconds from 0 to " + std::to_string(LongestFrameDelay);
  const char* p = id;
  while (*p >= '0' && *p <= '9') ++p;
  std::vector<SettingWord> settings;
  bool paneSettings = false;
  bool endBySignal = false;
  bool fps = false;
  bool delayGiven = false;
  long delay = 0;
  bool delayFollows = false;
  while (*p != '\0') {
    while (*p != '\0' && IsWordEnd(*p)) ++p;
    const char* begin = p;
    while (*p != '\0' && !IsWordEnd(*p)) ++p;
    if (begin == p) break;
    if (delayFollows) {
      delayFollows = false;
      if (!CheckFrameDelayText(DecodeHandOverValue(std::string_view(begin, p - begin)), &delay)) {
        *error = delayRefusal;
        return false;
      }
      delayGiven = true;
    } else if (WordIs(begin, p, FpsWord)) {
      fps = true;
    } else if (WordIs(begin, p, DelayWord)) {
      delayFollows = true;
    } else if (WordIs(begin, p, PaneSettingsWord)) {
      paneSettings = true;
    } else if (WordIs(begin, p, EndBySignalWord)) {
      endBySignal = true;
    } else if (const char* equals = static_cast<const char*>(std::memchr(begin, '=', p - begin))) {
      const SettingOption* option =
          FindSettingOptionByKey(DecodeHandOverValue(std::string_view(begin, equals - begin)));
      if (option == nullptr) continue;
      std::string value = DecodeHandOverValue(std::string_view(equals + 1, p - equals - 1));
      if (!CheckSettingText(*option, value, error)) return false;
      settings.push_back({option->Key, std::move(value)});
    }
  }
  if (delayFollows) {
    *error = delayRefusal;
    return false;
  }

  // Every word passed: only now does any of them take effect.
  if (paneSettings) TakeDefaultsOfUnanimatedSettings();
  for (const SettingWord& setting : settings) ApplySettingText(setting.Key, setting.Value.c_str());
  if (fps) g_FrameRateOverlay.Shown = true;
  if (delayGiven) g_Requests.FrameInterval = static_cast<DWORD>(delay);
  if (endBySignal) EndByTerminationSignal();
  // Every key is written, but the profile functions skip a value the file
  // holds already: only what the words changed reaches the file.
  if (!settings.empty() || paneSettings) StoreSettingsToFile();
  return true;
}

DWORD PreviewFrameInterval() { return g_Requests.FrameInterval; }

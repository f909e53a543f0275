// Loading and storing the settings record, key by key (settings_file.h).
#include "settings/settings_file.h"

#include "platform/win32/name_compare.h"
#include "platform/win32/text_buffer.h"
#include "platform/win32/win32.h"
#include "scene/saver_settings.h"
#include "settings/number_text.h"

namespace {

constexpr const char* SettingsFileName = "zorvane.ini";
constexpr const char* SettingsSection = "ZorvaneSaver";
// Every value is read into a buffer of the platform's path size: at most 259
// characters.
constexpr DWORD ValueBufferSize = MAX_PATH;

// The writes of one store, recorded and then applied to the file at once: a
// large file is written once, not once for every key that changed.
class SettingsWriteBatch {
 public:
  SettingsWriteBatch() { BeginProfileWriteBatch(SettingsFileName); }
  ~SettingsWriteBatch() { EndProfileWriteBatch(SettingsFileName); }
  SettingsWriteBatch(const SettingsWriteBatch&) = delete;
  SettingsWriteBatch& operator=(const SettingsWriteBatch&) = delete;
};

bool IsDeltaAngle(const SettingsKey& key) { return key.Field == &SaverSettings.DeltaAngle; }

// Reads one key's value text into its field.
void ReadSettingText(const SettingsKey& key, const char* text) {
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
      CopyTextToBuffer(text, static_cast<char*>(key.Field), SettingsPathSize);
      break;
    }
  }
}

}  // namespace

void LoadSettingsFromFile() {
  for (const SettingsKey& key : SettingsKeys) {
    char text[ValueBufferSize];
    GetPrivateProfileStringA(SettingsSection, key.Name, key.DefaultText, text, ValueBufferSize, SettingsFileName);
    ReadSettingText(key, text);
  }
}

bool ApplySettingText(const char* name, const char* text) {
  for (const SettingsKey& key : SettingsKeys) {
    if (!SameNameIgnoringCase(key.Name, name)) continue;
    // Cut where the file's reader cuts a value.
    char value[ValueBufferSize];
    CopyTextToBuffer(text, value, ValueBufferSize);
    ReadSettingText(key, value);
    return true;
  }
  return false;
}

void StoreSettingsToFile() {
  SettingsWriteBatch oneReplacement;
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

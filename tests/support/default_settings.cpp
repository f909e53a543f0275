// The settings record put back to its defaults for the tests
// (default_settings.h).
#include "tests/support/default_settings.h"

#include <cstdlib>
#include <cstring>

#include "scene/saver_settings.h"

// Walks the key table and writes each default text, parsed as the key's Kind says, through that
// key's untyped Field pointer. Kind must therefore match the real type behind Field.
void ApplyDefaultSettings() {
  for (const SettingsKey& key : SettingsKeys) {
    switch (key.Kind) {
      case SettingKind::Float:
        *static_cast<float*>(key.Field) = std::strtof(key.DefaultText, nullptr);
        break;
      case SettingKind::Flag:
        *static_cast<bool*>(key.Field) = std::atoi(key.DefaultText) != 0;
        break;
      case SettingKind::Int:
        *static_cast<int*>(key.Field) = std::atoi(key.DefaultText);
        break;
      case SettingKind::Path:
        // strncpy fills the rest with zeros, so nothing of an earlier, longer path stays behind.
        std::strncpy(static_cast<char*>(key.Field), key.DefaultText, SettingsPathSize - 1);
        break;
    }
  }
}

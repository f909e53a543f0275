// Times a whole StoreSettingsToFile (twenty profile writes in one batch: one
// atomic replace of the file, flushed to disk, when anything changed) and a whole LoadSettingsFromFile,
// in a configuration directory on the disk that holds this program (the
// build tree), never on a memory file system. Prints the file system type.
#include "scene/saver_settings.h"
#include "settings/settings_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/vfs.h>
#include <unistd.h>

namespace {

std::string g_ConfigDir;

// Sets the record to one of two sets of values that differ in every field.
void SetRecord(int which) {
  for (const SettingsKey& key : SettingsKeys) {
    switch (key.Kind) {
      case SettingKind::Float:
        *static_cast<float*>(key.Field) = 0.25f + static_cast<float>(which);
        break;
      case SettingKind::Int:
        *static_cast<int*>(key.Field) = 10 + which;
        break;
      case SettingKind::Flag:
        *static_cast<bool*>(key.Field) = which != 0;
        break;
      case SettingKind::Path:
        std::snprintf(static_cast<char*>(key.Field), SettingsPathSize, "/usr/share/zorvane/particle%d.bmp", which);
        break;
    }
  }
}

// Every field changes from one store to the next: twenty real writes.
void StoreWithEveryValueChanged(benchmark::State& state) {
  int which = 0;
  for (auto _ : state) {
    SetRecord(which);
    which ^= 1;
    StoreSettingsToFile();
  }
}

// What a saver run leaves when it closes: the three animated angles moved,
// the rest as loaded.
void StoreAfterASaverRun(benchmark::State& state) {
  SetRecord(0);
  StoreSettingsToFile();
  for (auto _ : state) {
    SaverSettings.Rotation += 0.5f;
    SaverSettings.DeltaAngle += 0.001f;
    SaverSettings.CameraAngle += 0.01f;
    StoreSettingsToFile();
  }
}

// A store of what the file already holds (the dialog's OK without changes).
void StoreUnchanged(benchmark::State& state) {
  SetRecord(1);
  StoreSettingsToFile();
  for (auto _ : state) StoreSettingsToFile();
}

void LoadAll(benchmark::State& state) {
  SetRecord(1);
  StoreSettingsToFile();
  for (auto _ : state) LoadSettingsFromFile();
}

BENCHMARK(StoreWithEveryValueChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreAfterASaverRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Removes the configuration directory, and leaves the program's own store at
// exit no place to write to.
void RemoveConfigDir() {
  std::error_code ignored;
  std::filesystem::remove_all(g_ConfigDir, ignored);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
}

}  // namespace

int main(int argc, char** argv) {
  std::string here = std::filesystem::canonical("/proc/self/exe").parent_path();
  std::string pattern = here + "/bench-settings-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  g_ConfigDir = pattern;
  setenv("XDG_CONFIG_HOME", g_ConfigDir.c_str(), 1);
  std::atexit(RemoveConfigDir);
  struct statfs info;
  if (statfs(g_ConfigDir.c_str(), &info) == 0) {
    std::printf("settings file in %s (file system type 0x%lx%s)\n", g_ConfigDir.c_str(),
                static_cast<unsigned long>(info.f_type), info.f_type == 0x01021994 ? ", tmpfs: not a disk" : "");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Feeds any file text and any write to the profile functions and checks what
// must hold after every write: the written key reads back as written, every
// other key reads as before, and no byte outside the written value changed;
// and that a section's index finds what a search of the text finds; and
// that a batch of writes leaves what the same writes to the whole text leave.
// Then the settings are loaded from the text: no value text can make a
// number of the record infinite or NaN.
//
// Input: section 0x1F key 0x1F value 0x1F file text (missing parts take
// "ZorvaneSaver", "Rotation", "1.5" and an empty file).
#include "platform/profile/profile_text.h"
#include "platform/win32/win32.h"
#include "scene/saver_settings.h"
#include "settings/settings_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The scratch settings folder of the run and its zorvane.ini.
struct ScratchFiles {
  std::string ConfigDir;
  std::string IniPath;
};
ScratchFiles g_Scratch;

// Removes the file and its directory after each input, so that nothing is
// left behind however the run ends (libFuzzer ends without exit handlers).
void RemoveScratch() {
  unlink(g_Scratch.IniPath.c_str());
  rmdir(g_Scratch.ConfigDir.c_str());
}

// Stops the run with a message: a property of the profile functions failed.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ini fuzzer: %s\n", what);
  std::abort();
}

std::string ReadFile() {
  std::ifstream in(g_Scratch.IniPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Takes the next part of the input, up to the separator.
std::string NextPart(std::string& rest, const char* fallback, bool& present) {
  std::size_t separator = rest.find('\x1f');
  present = present && separator != std::string::npos;
  if (!present) return fallback;
  std::string part = rest.substr(0, separator);
  rest.erase(0, separator + 1);
  return part;
}

// A name as the profile functions compare it: without blanks at the ends, in lower case.
std::string NameKey(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t' || name.front() == '\r')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) name.remove_suffix(1);
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// The value that FindProfileValue gives, or nothing.
std::optional<std::string> ValueOf(const std::string& text, std::string_view section, std::string_view key) {
  auto span = FindProfileValue(text, section, key);
  if (!span) return std::nullopt;
  return text.substr(span->Begin, span->End - span->Begin);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/zorvane-ini-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Fail("no scratch directory");
  g_Scratch.ConfigDir = pattern;
  g_Scratch.IniPath = g_Scratch.ConfigDir + "/zorvane.ini";
  setenv("XDG_CONFIG_HOME", g_Scratch.ConfigDir.c_str(), 1);
  RemoveScratch();
  // NOTE: the program's static saver window object stores the settings when
  // the process ends; with no configuration directory that store finds no
  // place and leaves nothing behind.
  std::atexit([] {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string rest(reinterpret_cast<const char*>(data), size);
  bool present = true;
  // The functions take C strings: a part is seen up to its first NUL.
  std::string section = NextPart(rest, "ZorvaneSaver", present).c_str();
  std::string key = NextPart(rest, "Rotation", present).c_str();
  std::string value = NextPart(rest, "1.5", present).c_str();
  const std::string before = present ? rest : std::string();
  mkdir(g_Scratch.ConfigDir.c_str(), 0700);
  {
    std::ofstream out(g_Scratch.IniPath, std::ios::binary | std::ios::trunc);
    out.write(before.data(), static_cast<std::streamsize>(before.size()));
  }

  // Every key that reads before the write.
  std::map<std::pair<std::string, std::string>, std::string> others;
  ForEachProfileEntry(before, [&](std::string_view s, std::string_view k, ProfileValueSpan) {
    if (NameKey(s) == NameKey(section) && NameKey(k) == NameKey(key)) return;
    if (auto v = ValueOf(before, s, k)) others.emplace(std::pair{std::string(s), std::string(k)}, *v);
  });
  std::optional<std::string> oldValue = ValueOf(before, section, key);

  // The index of a section, which the reads of a file use, finds what a
  // search of the whole text finds, whether it holds the key or not.
  for (std::size_t keyLimit : {2, 4096}) {
    ProfileSectionIndex index(before, section, keyLimit);
    auto indexed = index.Find(before, key);
    auto searched = FindProfileValue(before, section, key);
    if (indexed.has_value() != searched.has_value() ||
        (indexed && (indexed->Begin != searched->Begin || indexed->End != searched->End))) {
      Fail("the section index finds another value than a search");
    }
  }

  BOOL written = WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), "zorvane.ini");
  std::string after = ReadFile();
  if (!IsWritableProfileSection(section) || !IsWritableProfileKey(key)) {
    if (written != FALSE) Fail("a name that cannot be written was written");
    if (after != before) Fail("a refused write changed the file");
    RemoveScratch();
    return 0;
  }
  if (written == FALSE) Fail("a write to a writable file failed");

  // The key reads back as written: one line, without blanks at its ends.
  std::string expected(ProfileValueLine(value));
  while (!expected.empty() && (expected.front() == ' ' || expected.front() == '\t')) expected.erase(0, 1);
  while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t' || expected.back() == '\r'))
    expected.pop_back();
  std::vector<char> buffer(after.size() + 2);
  DWORD copied = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                          static_cast<DWORD>(buffer.size()), "zorvane.ini");
  if (std::string(buffer.data(), copied) != expected) Fail("the written key does not read back");
  for (DWORD small = 1; small < 6; ++small) {
    char cut[6];
    DWORD got = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", cut, small, "zorvane.ini");
    if (got > small - 1 || cut[got] != '\0' || expected.compare(0, got, cut) != 0) Fail("a short buffer is overrun");
  }

  for (const auto& [name, old] : others) {
    if (ValueOf(after, name.first, name.second) != old) Fail("another key changed");
  }

  // Nothing but the old value's bytes differs between the two texts.
  std::size_t common = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < common && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < common - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  std::size_t changed = before.size() - prefix - suffix;
  if (changed > (oldValue ? oldValue->size() : 0)) Fail("bytes outside the written value changed");

  // A batch of writes around this one (another key of the section, this key
  // again with another value, a key of another section, this key once more)
  // leaves the bytes that SetProfileValue leaves applied to the whole text in
  // turn, as single writes do.
  {
    struct BatchWrite {
      std::string Section, Key, Value;
    };
    const std::string reversed(value.rbegin(), value.rend());
    const BatchWrite batch[] = {{section, key, value},
                                {section, key + "2", reversed},
                                {section, key, reversed},
                                {"Other", key, value},
                                {section, key, value}};
    std::ofstream(g_Scratch.IniPath, std::ios::binary | std::ios::trunc)
        .write(before.data(), static_cast<std::streamsize>(before.size()));
    std::string wholeText = before;
    BeginProfileWriteBatch("zorvane.ini");
    for (const BatchWrite& w : batch) {
      SetProfileValue(wholeText, w.Section, w.Key, w.Value);
      WritePrivateProfileStringA(w.Section.c_str(), w.Key.c_str(), w.Value.c_str(), "zorvane.ini");
    }
    if (!EndProfileWriteBatch("zorvane.ini")) Fail("a batch to a writable file failed");
    if (ReadFile() != wholeText) Fail("a batch left other bytes than the same writes to the whole text");
  }

  // The settings load from the written file: every number stays finite.
  std::memset(&SaverSettings, 0, sizeof SaverSettings);
  LoadSettingsFromFile();
  for (const SettingsKey& k : SettingsKeys) {
    if (k.Kind == SettingKind::Float && !std::isfinite(*static_cast<float*>(k.Field)))
      Fail("a float became infinite or NaN");
    if (k.Kind == SettingKind::Path && std::strlen(static_cast<char*>(k.Field)) >= SettingsPathSize)
      Fail("a path is too long");
  }
  RemoveScratch();
  return 0;
}

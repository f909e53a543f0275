// Registered window messages: numbers from 0xC000 to 0xFFFF, the same for a
// name in every process of the program (a hash of the name, case ignored).
#include "platform/win32/name_compare.h"
#include "platform/win32/win32.h"

#include <string>
#include <vector>

namespace {

constexpr UINT FirstRegistered = 0xC000;
constexpr UINT RegisteredCount = 0x4000;

struct RegisteredMessage {
  std::string Name;
  UINT Number;
};

std::vector<RegisteredMessage> g_Registered;

// FNV-1a of the lower-cased name, folded into the registered range.
UINT HashedNumber(const char* name) {
  std::uint32_t hash = 2166136261u;
  for (const char* p = name; *p; ++p) {
    hash ^= static_cast<unsigned char>(AsciiLower(*p));
    hash *= 16777619u;
  }
  return FirstRegistered + hash % RegisteredCount;
}

bool NumberTaken(UINT number) {
  for (const RegisteredMessage& item : g_Registered) {
    if (item.Number == number) return true;
  }
  return false;
}

}  // namespace

// The message number for a name; 0 for a null or empty name.
UINT RegisterWindowMessageA(LPCSTR name) {
  if (name == nullptr || *name == 0) return 0;
  for (const RegisteredMessage& item : g_Registered) {
    if (SameNameIgnoringCase(item.Name.c_str(), name)) return item.Number;
  }
  // NOTE: two names hashing alike in one process get distinct numbers; only
  // then does the number depend on the order of registration.
  UINT number = HashedNumber(name);
  while (NumberTaken(number)) {
    number = FirstRegistered + (number - FirstRegistered + 1) % RegisteredCount;
  }
  g_Registered.push_back({name, number});
  return number;
}

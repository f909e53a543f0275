// LoadIconA's handles and the icon resource each stands for (icon_handles.h; the layer's notes: platform/README.md).
#include "platform/module_resources/icon_handles.h"

#include <cstdint>

namespace {
// Handles of icon resources: this offset plus the resource's ordinal.
constexpr std::uintptr_t IconHandleBase = 0x00010000u;
}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR name) {
  if (name == nullptr || !IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<HICON>(IconHandleBase + reinterpret_cast<std::uintptr_t>(name));
}

LPCSTR IconResourceOf(HICON icon) {
  const auto value = reinterpret_cast<std::uintptr_t>(icon);
  if (value <= IconHandleBase || value > IconHandleBase + 0xFFFF) return nullptr;
  return MAKEINTRESOURCEA(value - IconHandleBase);
}

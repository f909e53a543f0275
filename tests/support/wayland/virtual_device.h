// What the tests' virtual devices (virtual_pointer, virtual_keyboard) share:
// finding the seat and the protocol's manager, the requests' timestamps,
// and the loop that reads one command a line from standard input and
// answers "done" once the compositor has handled it (a round trip).
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

// The seat and the manager of the interface asked for, bound at version 1.
struct DeviceGlobals {
  const wl_interface* ManagerInterface = nullptr;
  wl_seat* Seat = nullptr;
  void* Manager = nullptr;
};

inline void OnDeviceGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t /*version*/) {
  auto* globals = static_cast<DeviceGlobals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->Seat == nullptr) {
    globals->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, globals->ManagerInterface->name) == 0) {
    globals->Manager = wl_registry_bind(registry, name, globals->ManagerInterface, 1);
  }
}

inline void OnDeviceGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

constexpr wl_registry_listener DeviceRegistryListener = {OnDeviceGlobal, OnDeviceGlobalRemove};

// Reads the globals into `globals` (its ManagerInterface set); the registry,
// for the caller to destroy.
inline wl_registry* FindDeviceGlobals(wl_display* display, DeviceGlobals& globals) {
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &DeviceRegistryListener, &globals);
  wl_display_roundtrip(display);
  return registry;
}

// The time of a device's event, in milliseconds.
inline uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Prints "ready" once the compositor has what was sent, then carries out
// each line of standard input with `perform` (false: a line it does not
// know) and answers "done" once the compositor has handled it; 0 when
// standard input ends, 1 when the compositor goes away.
template <typename Perform>
int ServeDeviceCommands(const char* program, wl_display* display, Perform perform) {
  if (wl_display_roundtrip(display) < 0) return 1;
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!perform(line)) {
      std::cout << "unknown command: " << line << std::endl;
      continue;
    }
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "%s: the compositor went away\n", program);
      return 1;
    }
    std::cout << "done" << std::endl;
  }
  return 0;
}

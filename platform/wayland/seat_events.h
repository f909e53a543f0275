// The seat's events as the watch over long frames reads them on its own
// thread (long_frame_watch.cpp): kept as they came, so that the window's
// thread later handles each one exactly as if it had read it itself
// (input.cpp).
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstdint>

enum class SeatEventKind {
  Keymap,
  KeyboardEnter,
  KeyboardLeave,
  Key,
  Modifiers,
  PointerEnter,
  PointerLeave,
  Motion,
  Button
};

// The keys a keyboard's enter may report as already down; more are left out.
constexpr std::size_t KeysKeptAtEnter = 16;

// One event's arguments, each named after the protocol's.
struct SeatEvent {
  SeatEventKind Kind = SeatEventKind::Key;
  std::uint32_t Serial = 0;
  std::uint32_t Time = 0;
  std::uint32_t Code = 0;                    // the key's or the button's; the keymap's format
  std::uint32_t State = 0;                   // pressed or released
  std::uint32_t Size = 0;                    // the keymap's
  int Fd = -1;                               // the keymap's, owned by the event until handled
  std::array<std::uint32_t, 4> Modifiers{};  // depressed, latched, locked, group
  wl_surface* Surface = nullptr;             // an enter's or a leave's
  wl_fixed_t X = 0;                          // the pointer's, in that surface
  wl_fixed_t Y = 0;
  std::uint32_t KeyCount = 0;  // the keys down at a keyboard's enter
  std::array<std::uint32_t, KeysKeptAtEnter> Keys{};
};

// Told of each seat event as the watch's thread dispatches it.
using SeatEventSeen = void (*)(const SeatEvent& event);

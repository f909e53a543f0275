// The names users know outputs by (HEADLESS-2, DP-1), from xdg-output where
// the compositor's wl_output is older than version 4, which names them
// itself.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <vector>

struct WaylandOutput;

// Whether the registry's global is the xdg-output manager.
bool IsOutputNamesGlobal(const char* interface);
// Binds the manager; the outputs listed before it are asked their names
// then.
void BindOutputNames(wl_registry* registry, std::uint32_t name, std::uint32_t version,
                     std::vector<WaylandOutput>& listed);
// Asks the output's name, unless the manager is not bound (yet) or the
// output names itself; marks the output NameComing when asked.
void AskOutputName(WaylandOutput& output);
// Lets go of what asked a removed output's name.
void ForgetOutputName(std::uint32_t outputName);

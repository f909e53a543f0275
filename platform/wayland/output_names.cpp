/*
 * Gets output names through the xdg-output manager and stores them as each output's Connector. The
 * manager and the outputs may be announced in either order: binding asks for the outputs already
 * listed, and AskOutputName does nothing before that. Answers arrive later through the listener,
 * and the request objects live in g_Names until ForgetOutputName destroys them.
 */
#include "platform/wayland/output_names.h"

#include "platform/wayland/wayland_connection.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <cstring>
#include <vector>

namespace {

struct AskedName {
  std::uint32_t OutputName;  // the registry's name of the output
  zxdg_output_v1* Xdg;
};

struct OutputNamesState {
  zxdg_output_manager_v1* Manager = nullptr;
  std::vector<AskedName> Asked;
};

OutputNamesState g_Names;

// The listener's data pointer carries the registry name itself, not an address, so an event looks
// its output up afresh and is dropped when ListedOutput finds none.
void* DataOf(std::uint32_t outputName) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(outputName)); }

std::uint32_t OutputNameOf(void* data) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)); }

// Unused events still need handlers, since libwayland aborts on a null listener entry.
void XdgPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void XdgSize(void*, zxdg_output_v1*, int32_t, int32_t) {}

// Version 3 ends the description with wl_output.done, the earlier ones
// with their own done.
void XdgDone(void* data, zxdg_output_v1*) {
  if (WaylandOutput* output = ListedOutput(OutputNameOf(data))) NoteOutputDescribed(*output);
}

void XdgName(void* data, zxdg_output_v1*, const char* name) {
  if (WaylandOutput* output = ListedOutput(OutputNameOf(data))) output->Connector = name;
}

void XdgDescription(void*, zxdg_output_v1*, const char*) {}

constexpr zxdg_output_v1_listener XdgOutputListener{XdgPosition, XdgSize, XdgDone, XdgName, XdgDescription};

}  // namespace

bool IsOutputNamesGlobal(const char* interface) {
  return std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0;
}

void BindOutputNames(wl_registry* registry, std::uint32_t name, std::uint32_t version,
                     std::vector<WaylandOutput>& listed) {
  if (g_Names.Manager != nullptr) return;
  // Binds at most version 3, and never above what is advertised: 2 binds 2, 4 binds 3.
  g_Names.Manager = static_cast<zxdg_output_manager_v1*>(
      wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, version < 3 ? version : 3));
  for (WaylandOutput& output : listed) AskOutputName(output);
}

void AskOutputName(WaylandOutput& output) {
  // Version 1 tells no name.
  if (g_Names.Manager == nullptr || output.NameComing ||
      wl_proxy_get_version(reinterpret_cast<wl_proxy*>(g_Names.Manager)) < ZXDG_OUTPUT_V1_NAME_SINCE_VERSION)
    return;
  zxdg_output_v1* xdg = zxdg_output_manager_v1_get_xdg_output(g_Names.Manager, output.Output);
  zxdg_output_v1_add_listener(xdg, &XdgOutputListener, DataOf(output.Name));
  g_Names.Asked.push_back(AskedName{output.Name, xdg});
  // Keeps a later call from asking the same output twice.
  output.NameComing = true;
}

void ForgetOutputName(std::uint32_t outputName) {
  // The predicate also destroys the matching proxy, just before its entry is erased.
  std::erase_if(g_Names.Asked, [outputName](const AskedName& asked) {
    if (asked.OutputName != outputName) return false;
    zxdg_output_v1_destroy(asked.Xdg);
    return true;
  });
}

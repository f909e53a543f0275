// Run-time modules over an in-process table. On Linux the table is empty, so
// "PASSWORD.CPL", "MPR.DLL" and "IMM32.DLL" are never found; tests register
// modules through the hooks to reach the paths that use them.
#include "platform/win32/name_compare.h"
#include "platform/win32/test_hooks.h"
#include "platform/win32/win32.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ModuleExport {
  std::string Name;
  FARPROC Proc;
};

struct Module {
  std::string Name;  // with its extension, e.g. "MPR.DLL"
  HMODULE Handle;
  int LoadCount;
  std::vector<ModuleExport> Exports;
};

// The program's own instance handle. Handles fit in 32 bits so that they
// survive GetWindowLongA(GWL_HINSTANCE), whose result is a LONG.
constexpr std::uintptr_t ProgramInstance = 0x00400000;
constexpr std::uintptr_t FirstModuleHandle = 0x10000000;
constexpr std::uintptr_t ModuleHandleStep = 0x00010000;

struct ModuleTable {
  std::vector<Module> Modules;
  std::uintptr_t NextHandle = FirstModuleHandle;
};

ModuleTable g_Table;

// The module named by a load name: a path is reduced to its last part, and a
// name without an extension means the ".DLL" of that name.
Module* FindModule(LPCSTR name) {
  if (name == nullptr) return nullptr;
  const char* base = std::strrchr(name, '\\');
  base = base ? base + 1 : name;
  if (const char* slash = std::strrchr(base, '/')) base = slash + 1;
  std::string wanted = base;
  if (wanted.find('.') == std::string::npos) wanted += ".DLL";
  for (Module& module : g_Table.Modules) {
    if (SameNameIgnoringCase(module.Name.c_str(), wanted.c_str())) return &module;
  }
  return nullptr;
}

Module* FindModule(HMODULE handle) {
  for (Module& module : g_Table.Modules) {
    if (module.Handle == handle) return &module;
  }
  return nullptr;
}

}  // namespace

// Loads a registered module, counting the load; null when there is none.
HMODULE LoadLibraryA(LPCSTR name) {
  Module* module = FindModule(name);
  if (module == nullptr) return nullptr;
  module->LoadCount += 1;
  return module->Handle;
}

// The program's own instance for a null name, else a module present in the
// process (registered), without counting a load.
HMODULE GetModuleHandleA(LPCSTR name) {
  if (name == nullptr) return reinterpret_cast<HMODULE>(ProgramInstance);
  Module* module = FindModule(name);
  return module ? module->Handle : nullptr;
}

// An export of a registered module by name; ordinals and the program itself
// export nothing.
FARPROC GetProcAddress(HMODULE handle, LPCSTR name) {
  Module* module = FindModule(handle);
  if (module == nullptr || name == nullptr || IS_INTRESOURCE(name)) return nullptr;
  for (const ModuleExport& item : module->Exports) {
    if (item.Name == name) return item.Proc;
  }
  return nullptr;
}

// Undoes one load; FALSE for a handle that is not a loaded module.
BOOL FreeLibrary(HMODULE handle) {
  Module* module = FindModule(handle);
  if (module == nullptr || module->LoadCount == 0) return FALSE;
  module->LoadCount -= 1;
  return TRUE;
}

void TestHookRegisterModule(const char* name, std::initializer_list<TestModuleExport> exports) {
  Module* module = FindModule(name);
  if (module == nullptr) {
    g_Table.Modules.push_back({name, reinterpret_cast<HMODULE>(g_Table.NextHandle), 0, {}});
    g_Table.NextHandle += ModuleHandleStep;
    module = &g_Table.Modules.back();
  }
  module->Exports.clear();
  for (const TestModuleExport& item : exports) module->Exports.push_back({item.Name, item.Proc});
}

void TestHookClearModules() { g_Table.Modules.clear(); }

int TestHookModuleLoadCount(const char* name) {
  Module* module = FindModule(name);
  return module ? module->LoadCount : -1;
}

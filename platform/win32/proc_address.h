// Our own: a run-time module's export as the function type its caller
// declares for it.
#pragma once

#include "platform/win32/win32.h"

// GetProcAddress's result for `name` in `module`, as `Proc` (a pointer to a
// WINAPI function); null when the module has no such export. The result
// passes through void (*)(), the one function type that converts to any
// other without a warning: the platform's own FARPROC type names none of the
// export's parameters.
template <typename Proc>
Proc GetProcAddressAs(HMODULE module, LPCSTR name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

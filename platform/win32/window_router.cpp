#include "platform/win32/window_router.h"

namespace {
const DialogWindowOps* g_DialogOps = nullptr;
}

// Installs the dialogs' window operations (null removes them).
void SetDialogWindowOps(const DialogWindowOps* ops) { g_DialogOps = ops; }

// The dialogs' window operations, or null while none are installed.
const DialogWindowOps* GetDialogWindowOps() { return g_DialogOps; }

// The configuration mode: the dialog of template 2003 under the dialog
// object's bridge.
#include "framework/screen_saver_dlg.h"
#include "host/saver_host_state.h"
#include "host/saver_main.h"

namespace {
constexpr WORD ConfigDialogTemplate = 2003;
}

int ShowConfigDialog(HWND parent) {
  PrepareConfigDialog(SaverHostState.Instance);
  return static_cast<int>(DialogBoxParamA(SaverHostState.Instance, MAKEINTRESOURCEA(ConfigDialogTemplate), parent,
                                          SaverDlgBridge, 0));
}

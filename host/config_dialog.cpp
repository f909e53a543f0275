// The configuration mode: the dialog of template 2003 under the dialog
// object's bridge.
#include "host/config_dialog.h"

#include "framework/saver_dlg_bridge.h"
#include "host/saver_host_state.h"
#include "resources/resource_ids.h"

int ShowConfigDialog(HWND parent) {
  PrepareConfigDialog(SaverHostState.Instance);
  return static_cast<int>(
      DialogBoxParamA(SaverHostState.Instance, MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), parent, SaverDlgBridge, 0));
}

BOOL PrepareConfigDialog(HINSTANCE) { return TRUE; }

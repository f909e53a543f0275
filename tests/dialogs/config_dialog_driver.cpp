// Shows the configuration dialog the way the configuration mode does —
// template 2003 under the dialog bridge, no owner — and exits with its
// result, so that the static objects store the settings at exit as in the
// program.
#include "framework/saver_dlg_bridge.h"
#include "resources/resource_ids.h"

int main() {
  return static_cast<int>(
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CONFIG_DIALOG), nullptr, SaverDlgBridge, 0));
}

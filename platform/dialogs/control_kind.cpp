// Telling control kinds apart by class name and style.
#include "platform/dialogs/control_kind.h"

#include <strings.h>

ControlKind ControlKindOf(const DialogItemTemplate& item) {
  const char* name = item.ClassName != nullptr ? item.ClassName : "";
  if (strcasecmp(name, "Button") == 0) {
    switch (item.Style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return ControlKind::PushButton;
      case BS_AUTOCHECKBOX:
        return ControlKind::CheckBox;
      case BS_GROUPBOX:
        return ControlKind::GroupBox;
      default:
        return ControlKind::Other;
    }
  }
  if (strcasecmp(name, "Edit") == 0) return ControlKind::Edit;
  if (strcasecmp(name, "msctls_trackbar32") == 0) return ControlKind::Slider;
  if (strcasecmp(name, "Static") == 0) {
    switch (item.Style & SS_TYPEMASK) {
      case SS_LEFT:
        return ControlKind::Label;
      case SS_ICON:
        return ControlKind::Icon;
      default:
        return ControlKind::Other;
    }
  }
  return ControlKind::Other;
}

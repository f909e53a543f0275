// Telling control kinds apart by class name and style.
#include "platform/dialogs/control_kind.h"

#include "platform/win32/name_compare.h"

// Matches the class name first, ignoring case, then the type bits of the style for buttons and
// statics; anything unmatched, a null class name included, becomes Other.
ControlKind ControlKindOf(const DialogItemTemplate& item) {
  const char* name = item.ClassName != nullptr ? item.ClassName : "";
  if (SameNameIgnoringCase(name, "Button")) {
    // The type is a number, not flags: BS_AUTOCHECKBOX (3) contains the bit of BS_DEFPUSHBUTTON
    // (1), so the masked value is compared whole.
    switch (item.Style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      // BuildDialog tells the default button apart by testing the style again.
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
  if (SameNameIgnoringCase(name, "Edit")) return ControlKind::Edit;
  if (SameNameIgnoringCase(name, "msctls_trackbar32")) return ControlKind::Slider;
  if (SameNameIgnoringCase(name, "Static")) {
    switch (item.Style & SS_TYPEMASK) {
      // SS_LEFT is 0, so a static with no type bits set is a label.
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

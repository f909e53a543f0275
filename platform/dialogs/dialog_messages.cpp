// Messages to dialogs and controls: the dialog manager's default processing,
// each control kind's own messages, click notifications and the keys that
// press buttons.
#include "platform/dialogs/dialog_messages.h"

#include "platform/dialogs/dialog_registry.h"
#include "platform/win32/text_buffer.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Slider.H>

namespace {

// Routes each dialog message to the dialog procedure first and falls back to default processing
// when that returns zero. Clicks, Enter and Escape all end as a WM_COMMAND through SendToDialog,
// and WM_CLOSE gets there too, because its default processing calls PressEscape. Control messages
// take a separate path: text messages are answered for every kind, the rest go to the slider or
// check box handler. The key and click entry points stop once the dialog's Ended flag is set, so
// an ended dialog gets no further commands from them.
DialogControl* ControlWithId(DialogRecord& dialog, DWORD id) {
  for (const auto& control : dialog.Controls) {
    if (control->Id == id) return control.get();
  }
  return nullptr;
}

// Sends WM_COMMAND for a button press, unless the button exists and is disabled.
void PressButton(DialogRecord& dialog, DWORD id) {
  DialogControl* button = ControlWithId(dialog, id);
  if (button != nullptr && button->Widget != nullptr && button->Widget->active() == 0) return;
  // A missing button still sends its command, with a null handle, so Escape reaches the procedure
  // as IDCANCEL even in a dialog that has no such button.
  SendToDialog(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(button != nullptr ? button->Handle : nullptr));
}

// Moves a slider's position into its range.
int ClampToRange(const DialogControl& control, int position) {
  if (position > control.RangeMax) position = control.RangeMax;
  // The minimum is tested last, so it wins while the limits are crossed: with range 50..20,
  // position 30 becomes 20 and then 50.
  if (position < control.RangeMin) position = control.RangeMin;
  return position;
}

LRESULT SliderMessage(DialogControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* slider = static_cast<Fl_Slider*>(control.Widget);
  // Read before the switch, so that a range change below clamps the position held before it.
  const int position = static_cast<int>(slider->value());
  switch (message) {
    case TBM_GETPOS:
      return position;
    case TBM_GETRANGEMIN:
      return control.RangeMin;
    case TBM_GETRANGEMAX:
      return control.RangeMax;
    case TBM_SETPOS:
      slider->value(ClampToRange(control, static_cast<int>(lParam)));
      if (wParam != 0) slider->redraw();
      return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (message == TBM_SETRANGE) {
        // Both limits arrive packed in lParam, the minimum in the low word: 0x00640000 means
        // 0..100.
        control.RangeMin = LOWORD(lParam);
        control.RangeMax = HIWORD(lParam);
      } else if (message == TBM_SETRANGEMIN) {
        control.RangeMin = static_cast<int>(lParam);
      } else {
        control.RangeMax = static_cast<int>(lParam);
      }
      // The position stays inside the new range.
      slider->bounds(control.RangeMin, control.RangeMax);
      // With the slider at 80, lowering the maximum from 100 to 50 moves it to 50.
      slider->value(ClampToRange(control, position));
      if (wParam != 0) slider->redraw();
      return 0;
    default:
      return 0;
  }
}

LRESULT CheckBoxMessage(DialogControl& control, UINT message, WPARAM wParam) {
  auto* button = static_cast<Fl_Button*>(control.Widget);
  switch (message) {
    case BM_GETCHECK:
      return button->value() != 0 ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Only the two states a two-state box has; other values change nothing.
      if (wParam == BST_CHECKED || wParam == BST_UNCHECKED) button->value(wParam == BST_CHECKED ? 1 : 0);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void SetControlText(DialogControl& control, const char* text) {
  control.Text = text != nullptr ? text : "";
  if (control.Widget == nullptr) return;
  switch (control.Kind) {
    case ControlKind::Edit:
      static_cast<Fl_Input*>(control.Widget)->value(control.Text.c_str());
      break;
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
      control.Widget->copy_label(FltkLabelText(control.Text).c_str());
      break;
    // Group boxes and labels draw straight from control.Text, so the redraw below is enough to
    // show their new caption.
    default:
      break;
  }
  control.Widget->redraw();
}

std::string ControlText(const DialogControl& control) {
  // Typing changes only the widget, not control.Text, so an edit has to be read from its widget
  // while it has one.
  if (control.Kind == ControlKind::Edit && control.Widget != nullptr) {
    const char* value = static_cast<const Fl_Input*>(control.Widget)->value();
    return value != nullptr ? value : "";
  }
  return control.Text;
}

LRESULT SendToControl(DialogControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      SetControlText(control, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return static_cast<LRESULT>(CopyTextToBuffer(ControlText(control), reinterpret_cast<LPSTR>(lParam), wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(ControlText(control).size());
    default:
      break;
  }
  // The text messages above also work without a widget; the handlers below dereference it, so this
  // check must come first.
  if (control.Widget == nullptr) return 0;
  switch (control.Kind) {
    case ControlKind::Slider:
      return SliderMessage(control, message, wParam, lParam);
    case ControlKind::CheckBox:
      return CheckBoxMessage(control, message, wParam);
    default:
      return 0;
  }
}

LRESULT SendToDialog(DialogRecord& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // A nonzero result suppresses the default processing and is passed back to the sender.
  const INT_PTR handled = dialog.Proc != nullptr ? dialog.Proc(dialog.Handle, message, wParam, lParam) : 0;
  if (handled != 0) return handled;
  switch (message) {
    case WM_CLOSE:
      PressEscape(dialog);
      return 0;
    case WM_SETTEXT:
      dialog.Title = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      if (dialog.Window) dialog.Window->copy_label(dialog.Title.c_str());
      return TRUE;
    case WM_GETTEXT:
      return static_cast<LRESULT>(CopyTextToBuffer(dialog.Title, reinterpret_cast<LPSTR>(lParam), wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(dialog.Title.size());
    default:
      return 0;
  }
}

void NotifyClicked(DialogControl& control) {
  DialogRecord* dialog = FindDialog(control.Dialog);
  // The dialog is looked up by handle, so a click is dropped when that handle is not in the table
  // of running dialogs.
  if (dialog == nullptr || dialog->Ended) return;
  SendToDialog(*dialog, WM_COMMAND, MAKEWPARAM(control.Id, BN_CLICKED), reinterpret_cast<LPARAM>(control.Handle));
}

void PressEnter(DialogRecord& dialog) {
  if (dialog.Ended) return;
  // A focused push button takes Enter itself; otherwise the default button does.
  for (const auto& control : dialog.Controls) {
    if (control->Kind == ControlKind::PushButton && control->Widget == Fl::focus()) {
      NotifyClicked(*control);
      return;
    }
  }
  // The first default button in template order supplies the id; IDOK is sent when none is marked.
  DWORD id = IDOK;
  for (const auto& control : dialog.Controls) {
    if (control->IsDefault) {
      id = control->Id;
      break;
    }
  }
  PressButton(dialog, id);
}

void PressEscape(DialogRecord& dialog) {
  if (dialog.Ended) return;
  PressButton(dialog, IDCANCEL);
}

void PressCloseBox(DialogRecord& dialog) {
  if (dialog.Ended) return;
  // Sent as WM_CLOSE rather than as a direct cancel, so the dialog procedure can handle closing
  // itself before it turns into IDCANCEL.
  SendToDialog(dialog, WM_CLOSE, 0, 0);
}

std::string FltkLabelText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    // For example, "a@b" becomes "a@@b".
    if (c == '@') out += '@';
  }
  return out;
}

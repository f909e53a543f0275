// Modal dialogs: the window and its controls built from a template, the
// initialisation message, the modal loop and the end of the dialog.
#include "platform/dialogs/control_kind.h"
#include "platform/dialogs/dialog_display.h"
#include "platform/dialogs/dialog_messages.h"
#include "platform/dialogs/dialog_registry.h"
#include "platform/dialogs/dialog_widgets.h"
#include "platform/module_resources/resource_table.h"
#include "platform/posix/termination_signals.h"
#include "platform/x11/native_window.h"
#include "platform/x11/window_icon.h"
#include "platform/x11/x11_connection.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>

namespace {

// Where a dialog's origin lies on the screen: a template's position counts
// from the owner's top-left corner, or from the screen's without an owner.
void OwnerOrigin(HWND owner, int& x, int& y) {
  x = 0;
  y = 0;
  if (owner == nullptr) return;
  owner = ContainingWindow(owner);
  Window child = None;
  X11TrapErrors();
  const Bool ok = XTranslateCoordinates(fl_display, XWindowOfHandle(owner), RootWindow(fl_display, fl_screen), 0, 0, &x,
                                        &y, &child);
  if (X11ReleaseErrors() != Success || !ok) {
    x = 0;
    y = 0;
  }
}

// The close box asks the dialog to close; Escape (when no control took it)
// cancels.
void WindowCallback(Fl_Widget*, void* data) {
  auto& dialog = *static_cast<DialogRecord*>(data);
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
    PressEscape(dialog);
  } else {
    PressCloseBox(dialog);
  }
}

// A termination signal closes the dialogs as their close boxes would.
void TerminationPipeReadable(FL_SOCKET, void*) {
  if (TakeTerminationRequest()) RequestEveryDialogEnd();
}

// Has FLTK's loop watch the termination signals' pipe, once.
void WatchTerminationSignals() {
  static bool watching = false;
  const int descriptor = TerminationSignalDescriptor();
  if (watching || descriptor < 0) return;
  Fl::add_fd(descriptor, FL_READ, TerminationPipeReadable);
  watching = true;
}

// The first control that takes the focus with Tab: visible, enabled, a tab stop.
DialogControl* FirstTabStop(DialogRecord& dialog) {
  for (const auto& control : dialog.Controls) {
    if ((control->Style & WS_TABSTOP) != 0 && control->Widget != nullptr && control->Widget->visible() &&
        control->Widget->active()) {
      return control.get();
    }
  }
  return nullptr;
}

// Builds the hidden window and its controls in template order.
void BuildDialog(DialogRecord& dialog, const DialogTemplate& dialogTemplate) {
  const int points =
      (dialogTemplate.Style & DS_SETFONT) != 0 && dialogTemplate.PointSize > 0 ? dialogTemplate.PointSize : 8;
  dialog.Font = MeasureDialogFont(points);
  dialog.Font.Base.X = CaptionFittingBaseX(dialogTemplate, dialog.Font);
  dialog.Title = dialogTemplate.Title != nullptr ? dialogTemplate.Title : "";

  const DialogBaseUnits base = dialog.Font.Base;
  const int width = std::max(1, DialogUnitsToPixelsX(dialogTemplate.Width, base));
  const int height = std::max(1, DialogUnitsToPixelsY(dialogTemplate.Height, base));
  int x = 0, y = 0;
  OwnerOrigin(dialog.Owner, x, y);
  x += DialogUnitsToPixelsX(dialogTemplate.X, base);
  y += DialogUnitsToPixelsY(dialogTemplate.Y, base);
  // The whole dialog stays on the screen.
  x = std::max(0, std::min(x, Fl::w() - width));
  y = std::max(0, std::min(y, Fl::h() - height));

  auto window = std::make_unique<DialogWindow>(x, y, width, height, dialog);
  window->copy_label(dialog.Title.c_str());
  window->labelfont(FL_HELVETICA);
  window->labelsize(dialog.Font.PixelSize);
  window->xclass("Zorvane");
  window->set_modal();
  window->callback(WindowCallback, &dialog);
  window->begin();
  for (int i = 0; i < dialogTemplate.ItemCount; ++i) {
    const DialogItemTemplate& item = dialogTemplate.Items[i];
    auto control = std::make_unique<DialogControl>();
    control->Handle = NewControlHandle();
    control->Id = item.Id;
    control->Kind = ControlKindOf(item);
    control->Style = item.Style;
    control->IsDefault = control->Kind == ControlKind::PushButton && (item.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    control->Text = item.Text != nullptr ? item.Text : "";
    CreateControlWidget(*control, item, dialog);
    dialog.Controls.push_back(std::move(control));
  }
  window->end();
  dialog.Window = std::move(window);
}

// The icon the dialog shows in its icon control, which the desktop shows for
// its window too; null when it has none.
LPCSTR DialogIconResource(const DialogTemplate& dialogTemplate) {
  for (int i = 0; i < dialogTemplate.ItemCount; ++i) {
    const DialogItemTemplate& item = dialogTemplate.Items[i];
    if (ControlKindOf(item) == ControlKind::Icon && item.Text == nullptr) return MAKEINTRESOURCEA(item.TextResource);
  }
  return nullptr;
}

// Destroys the dialog: WM_DESTROY while its controls still exist, then the
// controls, then WM_NCDESTROY, after which its handles name nothing.
void DestroyDialog(DialogRecord& dialog) {
  if (dialog.Proc != nullptr) dialog.Proc(dialog.Handle, WM_DESTROY, 0, 0);
  dialog.Window->hide();
  dialog.Window->clear();
  dialog.Controls.clear();
  if (dialog.Proc != nullptr) dialog.Proc(dialog.Handle, WM_NCDESTROY, 0, 0);
  RemoveDialog(&dialog);
  ForgetXWindow(dialog.Handle);
  dialog.Window.reset();
  Fl::flush();
}

}  // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE, const DialogTemplate* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam) {
  if (dialogTemplate == nullptr || !OpenDialogDisplay()) return -1;
  InstallDialogWindowOps();
  WatchTerminationSignals();

  DialogRecord dialog;
  dialog.Owner = owner;
  dialog.Proc = proc;
  BuildDialog(dialog, *dialogTemplate);
  // NOTE: the X window, and with it the dialog's handle, exists only once
  // FLTK shows the window; nothing is drawn before the loop below runs, so
  // the initialisation still fills the controls before they are seen.
  dialog.Window->show();
  const Window xid = fl_xid(dialog.Window.get());
  dialog.Handle = HandleOfXWindow(xid);
  for (const auto& control : dialog.Controls) control->Dialog = dialog.Handle;
  MarkTransientFor(xid, owner);
  SetX11WindowIcon(xid, DialogIconResource(*dialogTemplate));
  RegisterDialog(&dialog);
  if (EndRequested()) PostMessageA(dialog.Handle, WM_CLOSE, 0, 0);

  DialogControl* focus = FirstTabStop(dialog);
  const INT_PTR setFocus = proc != nullptr
                               ? proc(dialog.Handle, WM_INITDIALOG,
                                      reinterpret_cast<WPARAM>(focus != nullptr ? focus->Handle : nullptr), initParam)
                               : TRUE;
  if (setFocus != 0 && focus != nullptr && !dialog.Ended) focus->Widget->take_focus();

  while (!dialog.Ended) {
    DeliverPostedMessages(dialog);
    if (dialog.Ended) break;
    Fl::wait();
  }
  DestroyDialog(dialog);
  return dialog.Result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
  return DialogBoxIndirectParamA(instance, FindDialogTemplate(templateName), owner, proc, initParam);
}

BOOL EndDialog(HWND dialogHandle, INT_PTR result) {
  DialogRecord* dialog = FindDialog(dialogHandle);
  if (dialog == nullptr) return FALSE;
  dialog->Ended = true;
  dialog->Result = result;
  return TRUE;
}

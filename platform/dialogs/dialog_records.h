// What the dialog manager knows of each running dialog and its controls.
#pragma once

#include "platform/dialogs/control_kind.h"
#include "platform/dialogs/dialog_display.h"
#include "platform/module_resources/resource_table.h"
#include "platform/win32/win32.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class Fl_Widget;
class Fl_Double_Window;

struct DialogControl {
  HWND Handle = nullptr;
  HWND Dialog = nullptr;
  DWORD Id = DialogNoId;
  ControlKind Kind = ControlKind::Other;
  DWORD Style = 0;
  bool IsDefault = false;       // the default push button
  std::string Text;             // the caption as given (labels, buttons, boxes)
  Fl_Widget* Widget = nullptr;  // owned by the dialog's window
  int RangeMin = 0;             // a slider's range (the platform's default 0..100)
  int RangeMax = 100;
};

struct DialogRecord {
  HWND Handle = nullptr;
  HWND Owner = nullptr;
  DLGPROC Proc = nullptr;
  DialogFont Font{};
  std::string Title;
  std::unique_ptr<Fl_Double_Window> Window;
  std::vector<std::unique_ptr<DialogControl>> Controls;  // template order
  std::deque<MSG> Posted;                                // messages posted to the dialog or its controls
  bool Enabled = true;
  bool Ended = false;
  INT_PTR Result = 0;

  DialogRecord();
  ~DialogRecord();
};

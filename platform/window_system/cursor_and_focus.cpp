// The cursor (hidden over our windows or shown, read in screen coordinates)
// and the foreground window with the input focus.
#include "platform/window_system/cursor_and_focus.h"

#include "platform/window_system/back_end.h"
#include "platform/window_system/window_table.h"

namespace {

struct CursorState {
  bool Hidden = false;
  // The stand-in for the platform's arrow: the cursor SetCursor reports
  // while the cursor is shown.
  int Arrow = 0;
};

CursorState g_Cursor;

HCURSOR ArrowCursor() { return reinterpret_cast<HCURSOR>(&g_Cursor.Arrow); }

}  // namespace

// Gives a window the hidden cursor while the cursor is hidden.
void ApplyCursorState(WindowRecord* record) {
  if (record == nullptr || record->CursorHidden == g_Cursor.Hidden) return;
  ActiveBackEnd().SetCursorHidden(*record->Native, g_Cursor.Hidden);
  record->CursorHidden = g_Cursor.Hidden;
}

// Hides the cursor over our windows (null) or shows it again (any cursor);
// returns the cursor set before. A repeated call sends nothing to the
// display.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_Cursor.Hidden ? nullptr : ArrowCursor();
  if (!ActiveBackEnd().HasDisplay()) return previous;
  g_Cursor.Hidden = cursor == nullptr;
  for (auto& record : WindowRecords()) {
    if (!record->Destroying) ApplyCursorState(record.get());
  }
  return previous;
}

// The pointer position in screen coordinates.
BOOL GetCursorPos(LPPOINT point) {
  const BackEnd& backEnd = ActiveBackEnd();
  if (!backEnd.HasDisplay() || point == nullptr) return FALSE;
  return backEnd.CursorPosition(*point) ? TRUE : FALSE;
}

// Raises a window (ours or another program's) and gives it the input focus.
BOOL SetForegroundWindow(HWND window) {
  const BackEnd& backEnd = ActiveBackEnd();
  if (!backEnd.HasDisplay() || window == nullptr) return FALSE;
  return backEnd.RaiseAndFocus(window) ? TRUE : FALSE;
}

// The window with the input focus; null when the focus is on no window.
HWND GetForegroundWindow() {
  const BackEnd& backEnd = ActiveBackEnd();
  if (!backEnd.HasDisplay()) return nullptr;
  return backEnd.FocusedWindow();
}

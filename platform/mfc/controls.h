// The control objects of a dialog: thin window objects over an edit, a
// button or check box, and a slider, bound to their controls by DDX_Control.
#pragma once

#include "platform/mfc/wnd.h"

// An edit: its text is the window text.
class CEdit : public CWnd {};

class CButton : public CWnd {
 public:
  // Ticks (BST_CHECKED) or clears (BST_UNCHECKED) a check box.
  void SetCheck(int check) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
  // Whether the check box is ticked.
  int GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
};

class CSliderCtrl : public CWnd {
 public:
  // Sets the range of positions and, with redraw, shows it at once.
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE) {
    ::SendMessageA(m_hWnd, TBM_SETRANGE, static_cast<WPARAM>(redraw), MAKELPARAM(minimum, maximum));
  }
  // Moves the slider; a position outside the range goes to the nearer end.
  void SetPos(int position) { ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, static_cast<LPARAM>(position)); }
  // The slider's position.
  int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)); }
};

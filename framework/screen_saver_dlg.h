// CScreenSaverDlg: the framework's configuration dialog object. It reloads
// the settings when the dialog opens and routes OK and Cancel to the class
// library's dialog behaviour; every other message is left to the dialog
// manager.
#pragma once

#include "platform/mfc/dialog.h"
#include "platform/mfc/message_map.h"

class CScreenSaverDlg : public CDialog {
  DECLARE_RUNTIME_CLASS();
  DECLARE_WINDOW_MESSAGE_MAP();

 public:
  // Registers the object as g_pSaverDlg.
  CScreenSaverDlg();
  // Clears g_pSaverDlg.
  ~CScreenSaverDlg() override;

  // Under a dialog procedure 0 means "not handled": the dialog manager then
  // does its own default processing.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Reads the settings through the saver window object, then fills the
  // controls.
  BOOL OnInitDialog() override;

 protected:
  // WM_CREATE: the default processing; -1 refuses creation.
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
};

// The one dialog object; null before it is built and after it is gone.
extern CScreenSaverDlg* g_pSaverDlg;
